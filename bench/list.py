# filling and reading a 2,000,000-item list, its items kept as text
items = []
for i in range(1, 2000001):
    items.append(str(i))
total = 0
for i in range(1, 2000001):
    total = total + int(items[i - 1])
print(total)
