#!/usr/bin/env python3
"""Reads a `board` answer (after the first click) on standard input and
prints the cells to click, "COLUMN ROW" a line, that open every cell
without a mine: each click opens its cell; on an empty cell, the empty
cells joined to it side by side open as well, and the numbers around all
of them."""
import sys

rows = [line.split() for line in sys.stdin if line.strip()]
value = [[cell[0] for cell in row] for row in rows]
opened = {(c, r) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell[1] == "o"}
h, w = len(rows), len(rows[0])


def reveal(c, r):
    todo = [(c, r)]
    while todo:
        c, r = todo.pop()
        if (c, r) in opened:
            continue
        opened.add((c, r))
        if value[r][c] != "0":
            continue
        for dc in (-1, 0, 1):
            for dr in (-1, 0, 1):
                p, q = c + dc, r + dr
                if not (0 <= p < w and 0 <= q < h) or value[q][p] == "*":
                    continue
                if value[q][p] == "0" and dc * dr == 0:
                    todo.append((p, q))
                elif value[q][p] != "0":
                    opened.add((p, q))


for r in range(h):
    for c in range(w):
        if value[r][c] != "*" and (c, r) not in opened:
            print(c, r)
            reveal(c, r)
