#!/usr/bin/env python3
"""Packs the game's font for the web page: the Simplified Chinese face of Noto Sans CJK cut down to
the characters the game can show (every character in the packed files and in the sources, plus
printable ASCII and common punctuation), one file per weight.

usage: font_subset.py OUT_DIR ASSETS_DIR SRC_DIR [FONT_DIR]
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

TEXT_SUFFIXES = {".json", ".txt", ".cpp", ".h", ".atlas", ".md"}
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、“”‘’（）《》【】…—·￥％＋－×÷０１２３４５６７８９"
WEIGHTS = {"Regular": "regular", "Bold": "bold"}


def characters(folders):
    chars = set(EXTRA)
    for folder in folders:
        for base, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(f.read())
    return "".join(sorted(c for c in chars if ord(c) >= 0x20))


def sc_index(path):
    for i, font in enumerate(TTCollection(path).fonts):
        if font["name"].getDebugName(1) == "Noto Sans CJK SC":
            return i
    raise SystemExit(f"{path}: no Simplified Chinese face")


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    out_dir, assets, src = sys.argv[1:4]
    font_dir = sys.argv[4] if len(sys.argv) > 4 else "/usr/share/fonts/opentype/noto"
    text = characters([assets, src])
    os.makedirs(out_dir, exist_ok=True)
    for weight, name in WEIGHTS.items():
        source = os.path.join(font_dir, f"NotoSansCJK-{weight}.ttc")
        options = subset.Options()
        options.font_number = sc_index(source)
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.hinting = False
        options.desubroutinize = False
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        out = os.path.join(out_dir, f"{name}.otf")
        subset.save_font(font, out, options)
        print(f"{out}: {len(text)} characters, {os.path.getsize(out) // 1024} KiB")


if __name__ == "__main__":
    main()
