#!/usr/bin/env python3
"""Writes tests/unit/fixtures/cp932_table.txt: the whole of code page 932 as
Python's cp932 codec has it, the second implementation against which the
unit tests check the engine's codec (glibc iconv "CP932").

    S <256 entries>          single bytes 00-FF
    <lead> <188 entries>     double-byte codes of one lead byte, trail bytes
                             40-7E then 80-FC
    E <unicode> <code>       the code Python encodes a character to, for
                             characters that more than one code decodes to
An entry is the character's UTF-16 code in four hex digits, or "----" when the
code names no character. Run from the repository root:
    python3 tools/make_cp932_table.py
"""
import os

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))

def decode(code):
    try:
        ch = code.decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(ch) if len(ch) == 1 else None

def entry(u):
    return "----" if u is None else "%04X" % u

def main():
    lines = ["# code page 932 as Python's cp932 codec has it; made by tools/make_cp932_table.py"]
    by_char = {}
    singles = []
    for b in range(0x100):
        u = None if b in LEADS else decode(bytes([b]))
        singles.append(entry(u))
        if u is not None:
            by_char.setdefault(u, []).append(bytes([b]))
    lines.append("S " + " ".join(singles))
    for lead in LEADS:
        row = []
        for trail in TRAILS:
            code = bytes([lead, trail])
            u = decode(code)
            row.append(entry(u))
            if u is not None:
                by_char.setdefault(u, []).append(code)
        lines.append("%02X %s" % (lead, " ".join(row)))
    for u in sorted(by_char):
        if len(by_char[u]) > 1:
            lines.append("E %04X %s" % (u, chr(u).encode("cp932").hex().upper()))
    path = os.path.join("tests", "unit", "fixtures", "cp932_table.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

if __name__ == "__main__":
    main()
