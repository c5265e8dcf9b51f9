# building a 10,000,000-character text by joining
def main():
    s = ""
    for _ in range(10000000):
        s += "a"
    print(len(s))


main()
