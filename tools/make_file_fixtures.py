#!/usr/bin/env python3
"""Writes the file fixtures of tests/programs/fixtures: one Japanese text
(half-width katakana, NEC special characters, an IBM extension kanji and a
character outside the BMP) in Shift-JIS, EUC-JP, ISO-2022-JP, UTF-8 and
UTF-16LE (with byte-order mark); small files of exact bytes (line ends, CSV,
a desktop entry); and a folder tree for the listings.

Shift-JIS comes from Python's cp932 codec; EUC-JP and ISO-2022-JP are worked
out here from the Shift-JIS codes with the engine's arithmetic, written
independently of the engine. The character outside the BMP has no Shift-JIS
form and becomes "?" in the first three files. Run from the repository root:
    python3 tools/make_file_fixtures.py
"""
import os

TEXT = ("「日本語」の文章、ｶﾀｶﾅ（半角ｶﾞｷﾞｸﾞ）と①②⑳㈱№≒∵Ⅰ・ー。\r\n"
        "表示ソ十 ～ＡＢＣ abc 123 \\ 髙橋 𠮷野家\r\n")

OUT = os.path.join("tests", "programs", "fixtures")

# The NEC-selected twins of the IBM extension codes (lead FA-FC): the codes
# EUC-JP and ISO-2022-JP can write for the same characters.
def twin_below_f0(code):
    ch = code.decode("cp932")
    for lead in range(0x81, 0xF0):
        if 0xA0 <= lead <= 0xDF:
            continue
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            b = bytes([lead, trail])
            try:
                if b.decode("cp932") == ch:
                    return b
            except UnicodeDecodeError:
                pass
    return None

def sjis_chars(text):
    """(is_double, b1, b2) for every character of the text's cp932 form."""
    for ch in text:
        b = ch.encode("cp932", errors="replace")
        if len(b) == 1:
            yield (False, b[0], 0)
            continue
        if b[0] >= 0xF0:
            t = twin_below_f0(b)
            if t is None:
                yield (False, 0x3F, 0)
                continue
            b = t
        yield (True, b[0], b[1])

def sjis_to_jis(s1, s2):
    j1 = 2 * (s1 - (0x70 if s1 < 0xA0 else 0xB0))
    if s2 < 0x9F:
        j1 -= 1
    if s2 < 0x80:
        j2 = s2 - 0x1F
    elif s2 < 0x9F:
        j2 = s2 - 0x20
    else:
        j2 = s2 - 0x7E
    return j1, j2

def euc(text):
    out = bytearray()
    for double, b1, b2 in sjis_chars(text):
        if not double:
            if 0xA0 <= b1 <= 0xDF:
                out.append(0x8E)
            out.append(b1)
        else:
            j1, j2 = sjis_to_jis(b1, b2)
            out += bytes([j1 + 0x80, j2 + 0x80])
    return bytes(out)

def jis(text):
    out = bytearray()
    two = None
    for double, b1, b2 in sjis_chars(text):
        if not double:
            if two is not False:
                out += b"\x1b(B"
            two = False
            out.append(b1)
        else:
            if two is not True:
                out += b"\x1b$B"
            two = True
            out += bytes(sjis_to_jis(b1, b2))
    if two:
        out += b"\x1b(B"
    return bytes(out)

def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "text_sjis.txt": TEXT.encode("cp932", errors="replace"),
        "text_euc.txt": euc(TEXT),
        "text_jis.txt": jis(TEXT),
        "text_utf8.txt": TEXT.encode("utf-8"),
        "text_utf16.txt": b"\xff\xfe" + TEXT.encode("utf-16-le"),
    }
    files.update({
        "ab.txt": b"AB",
        "cr.txt": b"A\rB",
        "crlf_then_cr.txt": b"A\r\nB\rC",
        "cr_then_crlf.txt": b"A\rB\r\nC",
        "lf.txt": b"A\nB",
        "table.csv": '"名前",年齢\r\n"山田, 太郎",30\r\n'.encode("cp932"),
        "TABLE2.CSV": b"a,b\r\nc,d\r\n",
        "app.desktop": b"[Desktop Entry]\nType=Application\nName=env\nExec=\"/usr/bin/env\" -i\n",
        "link.desktop": b"[Desktop Entry]\nType=Link\nName=docs\nURL=file:///usr/share/doc\n",
    })
    tree = ["a.txt", "B.TXT", "c.csv", ".profile", "1、2.txt", "sub/b.txt", "sub/deeper/x.txt",
            ".hidden/inside.txt"]
    for name in tree:
        files[os.path.join("tree", name)] = name.encode("utf-8")
    for name, data in files.items():
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

if __name__ == "__main__":
    main()
