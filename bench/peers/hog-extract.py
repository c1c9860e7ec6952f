#!/usr/bin/env python3
# The peer of `zevtool hog extract`: every entry of a HOG archive as a file in a folder, plainly.
import os
import struct
import sys

hog, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
with open(hog, "rb") as f:
    data = f.read()
if data[:3] != b"DHF":
    sys.exit(f"{hog}: not a HOG archive")
pos = 3
while pos + 17 <= len(data):
    name = data[pos:pos + 13].split(b"\0")[0].decode("latin-1")
    size = struct.unpack_from("<I", data, pos + 13)[0]
    pos += 17
    with open(os.path.join(out, name), "wb") as o:
        o.write(data[pos:pos + size])
    pos += size
