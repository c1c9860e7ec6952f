#!/usr/bin/env python3
# The peer of `zevtool hog add HOG FILE... -o OUT`: the archive copied, each file appended after a
# 17-byte header (name, little-endian size), plainly.
import os
import struct
import sys

hog, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(hog, "rb") as f, open(out, "wb") as o:
    o.write(f.read())
    for path in files:
        with open(path, "rb") as g:
            data = g.read()
        name = os.path.basename(path).lower().encode("latin-1")
        o.write(name.ljust(13, b"\0") + struct.pack("<I", len(data)))
        o.write(data)
