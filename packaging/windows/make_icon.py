#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Packs PNG pictures of an icon's sizes into one Windows .ico (each size stored as PNG, which
# Windows reads since Vista): make_icon.py OUT.ico PICTURE.png...
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main():
    out, *pictures = sys.argv[1:]
    images = [open(picture, "rb").read() for picture in pictures]
    offset = 6 + 16 * len(images)
    header = struct.pack("<HHH", 0, 1, len(images))
    entries = b""
    for data in images:
        width, height = png_size(data)
        # 256 is written as 0, as the format has one byte for each side.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as icon:
        icon.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
