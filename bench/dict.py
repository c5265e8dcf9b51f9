# The twin of dict.kiv: keys folded to lower case as the dictionary compares them.
d = {}
for i in range(1, 400001):
    d[("k" + str(i)).lower()] = str(i)
total = 0
for i in range(1, 400001):
    total = total + int(d[("k" + str(i)).lower()])
for i in range(1, 400001):
    key = "K" + str(i)
    total = total + int(d[key.lower()])
print(total)
