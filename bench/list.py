items = []
for i in range(1, 100001):
    items.append(str(i))
total = 0
for i in range(1, 100001):
    total = total + int(items[i - 1])
print(total)
