#!/usr/bin/env python3
"""find-picture.py SCREEN.png PICTURE.png: finds PICTURE pixel for pixel inside SCREEN (a
screenshot); prints where, or says that it is not there and exits 1. The pixels are read with
ImageMagick's convert, as 8-bit RGB (the alpha channel is left out)."""
import subprocess
import sys


def rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    pixels = subprocess.run(["convert", path + "[0]", "-alpha", "off", "-depth", "8", "rgb:-"],
                            check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), pixels


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: find-picture.py SCREEN.png PICTURE.png")
    sw, sh, screen = rgb(sys.argv[1])
    pw, ph, picture = rgb(sys.argv[2])
    rows = [picture[y * pw * 3:(y + 1) * pw * 3] for y in range(ph)]
    for y in range(sh - ph + 1):
        line = screen[y * sw * 3:(y + 1) * sw * 3]
        start = line.find(rows[0])
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if all(screen[(y + i) * sw * 3 + x * 3:(y + i) * sw * 3 + (x + pw) * 3] == rows[i]
                       for i in range(1, ph)):
                    print(f"{sys.argv[2]}: found at {x},{y} in {sys.argv[1]}, all {pw} x {ph} "
                          "pixels equal")
                    return 0
            start = line.find(rows[0], start + 1)
    print(f"{sys.argv[2]} ({pw} x {ph}) is not to be found pixel for pixel in {sys.argv[1]}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
