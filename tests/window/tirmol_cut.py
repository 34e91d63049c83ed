#!/usr/bin/env python3
"""tirmol_cut.py RECORDING BEFORE AFTER SHOT: the part of TIRMOL's recording
up to a screenshot taken between the times of day BEFORE and AFTER
(HH:MM:SS.fraction), with a `shot SHOT` at its end, on standard output.
Status 3 when the two lie in different seconds of TIRMOL's rate count
(its rate changes once every 18 clock ticks), in the first, before any
rate is shown, or in the first third of one, when a busy machine may not
have shown the new rate yet: the screenshot is then taken again. Status 4 while the
recording, still being written, does not reach past the screenshot."""
import sys


def micros(text):
    h, m, s = text.split(":")
    return round((int(h) * 3600 + int(m) * 60 + float(s)) * 1e6)


def tick(us):
    return us * 1193182 // (65536 * 1_000_000)


recording, before, after, shot = sys.argv[1:5]
text = open(recording).read()
# A line still being written is left out.
lines = text.splitlines() if text.endswith("\n") else text.splitlines()[:-1]
starts = [line for line in lines if line.startswith("# start: ")]
if not starts:
    sys.exit(4)
start = micros(starts[0][9:])
first, last = tick(micros(before)), tick(micros(after))
k0 = tick(start)
if (first - k0) // 18 != (last - k0) // 18 or first < k0 + 18 or (first - k0) % 18 < 6:
    sys.exit(3)
clock = 0
out = []
for line in lines:
    if line.startswith("frames "):
        n, us = map(int, line.split()[1:3])
        if tick(start + clock + n * us) > last:
            break
        clock += n * us
    elif line.startswith("type ") or line.startswith("key ") or line == "# end":
        break
    out.append(line)
else:
    sys.exit(4)
print("\n".join(out + ["# end", "state", "shot " + shot]))
