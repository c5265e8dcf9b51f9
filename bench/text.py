s = ""
for _ in range(200000):
    s = s + "a"
print(len(s))
