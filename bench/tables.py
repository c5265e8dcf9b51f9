# The twin of tables.kiv: the same 200,000-row table, built the same way, and
# the same search, count, sum, average, maximum and filter over it.
CRLF = "\r\n"

table = ""
for k in range(200):
    block = ""
    for j in range(1, 1001):
        i = k * 1000 + j
        block = block + "r" + str(i) + "," + str((i * 7) % 1000) + ",g" + str(i % 13) + CRLF
    table = table + block

rows = table.split(CRLF)


def column(n):
    out = []
    for row in rows:
        cells = row.split(",")
        out.append(cells[n - 1] if n <= len(cells) else "")
    return out


def number_text(v):
    return str(int(v)) if v == int(v) else repr(v)


print("行数　" + str(table[:-2].count(CRLF) + 1))
print("r77777の行　" + ",".join(str(r + 1) for r, c in enumerate(column(1)) if c == "r77777"))
found = CRLF.join(row for row, c in zip(rows, column(3)) if c == "g7")
print("g7の行数　" + str(found.count(CRLF) + 1))
values = column(2)
print("値の合計　" + number_text(sum(float(c) for c in values if c)))
filled = [float(c) for c in values if c]
print("値の平均　" + number_text(sum(filled) / len(filled)))
print("値の最大　" + number_text(max(filled)))
print("7を含む値　" + str(",".join(c for c in values if c and "7" in c).count(",") + 1))
print("7を含まない値　" + str(",".join(c for c in values if not (c and "7" in c)).count(",") + 1))
