#!/usr/bin/env python3
"""check-windows-programs.py FOLDER: checks the seven Windows programs in FOLDER: each carries an
icon (RT_ICON, RT_GROUP_ICON) and version information (RT_VERSION) among its resources; the three
windows are programs of the window subsystem, the companions of the console subsystem."""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
WINDOW, CONSOLE = 2, 3
PROGRAMS = {"orbalis": WINDOW, "zel": WINDOW, "vizor": WINDOW,
            "orbalis-run": CONSOLE, "zel-gen": CONSOLE, "vizor-render": CONSOLE,
            "vizor-calc": CONSOLE}


def inspect(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None, set()
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional = struct.unpack_from("<H", data, pe + 20)[0]
    subsystem = struct.unpack_from("<H", data, pe + 24 + 68)[0]
    types = set()
    for i in range(sections):
        name, _, _, _, offset = struct.unpack_from("<8sIIII", data, pe + 24 + optional + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            named, numbered = struct.unpack_from("<HH", data, offset + 12)
            for j in range(named + numbered):
                types.add(struct.unpack_from("<I", data, offset + 16 + 8 * j)[0])
    return subsystem, types


def main():
    failed = False
    for program, wanted in PROGRAMS.items():
        path = f"{sys.argv[1]}/{program}.exe"
        subsystem, types = inspect(path)
        missing = {RT_ICON, RT_GROUP_ICON, RT_VERSION} - types
        if missing or subsystem != wanted:
            print(f"{path}: subsystem {subsystem} (wanted {wanted}), resources {sorted(types)}",
                  file=sys.stderr)
            failed = True
    if not failed:
        print("  all six carry their icon and version; the windows open no console")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
