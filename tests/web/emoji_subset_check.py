#!/usr/bin/python3
# The browser package's emoji font: every character of the game's list that the full font draws has
# its colour bitmap in the package's font too, and the package's font is much smaller than the full one.
# usage: emoji_subset_check.py FULL.ttf PACKAGED.ttf UNICODES.txt
import os
import sys

from fontTools.ttLib import TTFont


def bitmaps(font):
    """Glyph names with a colour bitmap, per strike (pixel size)."""
    out = {}
    for strike in font["CBDT"].strikeData:
        for name in strike:
            out.setdefault(name, 0)
            out[name] += 1
    return out


def main():
    full_path, packaged_path, list_path = sys.argv[1:4]
    wanted = []
    with open(list_path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("U+"):
                wanted.append(int(line[2:], 16))
    full, packaged = TTFont(full_path), TTFont(packaged_path)
    full_map, packaged_map = full.getBestCmap(), packaged.getBestCmap()
    packaged_bitmaps = bitmaps(packaged)
    drawn = [cp for cp in wanted if cp in full_map]
    missing = [cp for cp in drawn if cp not in packaged_map or packaged_map[cp] not in packaged_bitmaps]
    if len(drawn) < 50:
        print(f"FAIL: only {len(drawn)} of the list's {len(wanted)} characters are emoji of the full font")
        return 1
    if missing:
        print("FAIL: the packaged emoji font lacks " + ", ".join(f"U+{cp:04X}" for cp in missing))
        return 1
    full_size, packaged_size = os.path.getsize(full_path), os.path.getsize(packaged_path)
    if packaged_size * 10 > full_size:
        print(f"FAIL: the packaged emoji font is {packaged_size} bytes, the full one {full_size}")
        return 1
    print(f"ok: {len(drawn)} emoji kept, {packaged_size} of {full_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
