#!/usr/bin/env python3
"""Writes the two guide movies of the bundle: MP4 files whose movie header
("mvhd") gives their length. They hold no pictures; the player of this build
plays by the header's clock. Run again only to change a length."""
import os
import struct
import sys


def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def movie(seconds, timescale=600):
    ftyp = box(b"ftyp", b"isom" + struct.pack(">I", 512) + b"isomiso2mp41")
    mvhd = box(
        b"mvhd",
        struct.pack(">B3xIIII", 0, 0, 0, timescale, int(seconds * timescale))
        + struct.pack(">IH10x", 0x00010000, 0x0100)
        + struct.pack(">9I", 0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000)
        + bytes(24)
        + struct.pack(">I", 2),
    )
    return ftyp + box(b"moov", mvhd)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../resources/bundle")
    for name, seconds in (("mp4_guide_take_photo.mp4", 4), ("mp4_guide_crop_photo.mp4", 5)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(movie(seconds))


if __name__ == "__main__":
    main()
