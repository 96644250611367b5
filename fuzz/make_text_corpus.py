#!/usr/bin/env python3
# Writes the seed corpus of text_fuzz into corpus/text/ (the input layout is described in
# text_fuzz.cpp). Numbers are indices into the target's palette: 0 → 0, 1 → 1, 3 → 4, 5 → 10,
# 8 → 100, 11 → −1, 12 → −4, 15 → 0.005.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "text")


def seed(text, face="ＭＳ ゴシック", mode=0, cc=0, mw=3, mh=3, md=1, x1=5, y1=5, x2=8, y2=0,
         scale=1, view=5):
    face16 = face.encode("utf-16-le")
    return (bytes([mode, cc & 0xFF, mw, mh, md, x1, y1, x2, y2, scale, view, len(face16) // 2])
            + face16 + text.encode("utf-16-le"))


SEEDS = {
    "plain": seed("ABC"),
    "fullwidth": seed("平面図あA", cc=4),
    "vertical": seed("縦書き", face="@ＭＳ 明朝", mode=0x10, x2=0, y2=11),
    "negative": seed("AB", mw=12, mh=12, cc=8),
    "proportional": seed("iWi", md=15),
    "markers": seed("ABC・・･"),
    "narrow": seed("ABCD^2"),
    "escapes": seed("x^u2^!b^/c^$2d^%e^\\\"f^&g^#h^*^u^^i"),
    "overlays": seed("○^oA○^nA○^bA○^BA○^w12○^c3^dq"),
    "dates": seed("$j3"),
    "era": seed("%GＧＥＥ"),
    "words": seed("&fs2"),
    "user": seed("%%^uA"),
    "folder": seed("$F2"),
    "direct": seed("R^$1ed", mode=0x23),
    "marks": seed("A", face="<ＭＳ 明朝>!/"),
    "surrogates": seed("\U00020BB7^u\U00020BB7・"),
    "caret_end": seed("ab^"),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
