total = 0
i = 1
while i <= 44000000:
    total = total + i
    i = i + 1
print(total)
