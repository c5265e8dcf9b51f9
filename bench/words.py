# The twin of words.kiv: a text of 1,200,000 words built from several pieces per
# pass, then split at its spaces and each word counted.
from collections import Counter


def main():
    text = "start"
    for i in range(1, 1200001):
        text += " w" + str(i % 1000)
    words = text.split(" ")
    counts = Counter(words)
    print("語数　" + str(len(words)))
    print("w7の数　" + str(counts["w7"]))
    print("w0の数　" + str(counts["w0"]))


main()
