#!/usr/bin/env python3
"""Checks a screenshot of TIRMOL's window: the 360x480 picture stretched to
4:3 and centred, every pair of adjacent window columns (and rows) that show
only the same picture column (row) identical. (A window column on the edge
of two picture columns mixes them.)

Usage: stretch_check.py SHOT.png"""
import subprocess
import sys


def main():
    shot = sys.argv[1]
    size = subprocess.run(["identify", "-format", "%w %h", shot], capture_output=True, text=True, check=True)
    w, h = map(int, size.stdout.split())
    rgb = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    ph = min(h, w * 3 // 4)
    pw = ph * 4 // 3
    px, py = (w - pw) // 2, (h - ph) // 2

    def at(x, y):
        i = (y * w + x) * 3
        return rgb[i:i + 3]

    def same_only(k, n, out):
        # window pixels k and k + 1 both lie wholly inside picture pixel k * n // out
        return (k + 2) * n <= (k * n // out + 1) * out

    bad = []
    for k in range(pw - 1):
        if same_only(k, 360, pw):
            for y in range(py, py + ph):
                if at(px + k, y) != at(px + k + 1, y):
                    bad.append((px + k, y))
    for k in range(ph - 1):
        if same_only(k, 480, ph):
            for x in range(px, px + pw):
                if at(x, py + k) != at(x, py + k + 1):
                    bad.append((x, py + k))
    if bad:
        print(f"{shot}: {len(bad)} window pixels differ from their neighbour showing the same picture pixel,"
              f" first at {bad[:5]} (window {w}x{h}, picture {pw}x{ph} at {px},{py})")
        return 1
    print(f"{shot}: {w}x{h}, the stretch is clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
