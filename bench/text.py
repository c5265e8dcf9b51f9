# building a 5,000,000-character text by joining
def main():
    s = ""
    for _ in range(5000000):
        s += "a"
    print(len(s))


main()
