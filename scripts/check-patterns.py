#!/usr/bin/env python3
"""Runs every RLE file under patterns/ and checks that it does what its folder says.

Each file is read with a small RLE reader of its own, placed in the middle of
a bounded 100 x 100 field (cells beyond the edge stay dead) as the program
places it, and run. One line per file gives its cells, its box and what it
does; the exit status is 1 if any file breaks a rule of its folder:

  stillleben     period 1 from generation 0
  oszillatoren   period 2 or more from generation 0, not moving
  raumschiffe    the same cells again after p generations, moved
  kanonen        the box of the start repeats every p generations while the
                 cells outside it grow by whole gliders
  methusalems    settles, but only after 100 generations or more
  reaktionen     settles without touching the edge; one #C line names the
                 objects left, as the program's census writes them
                 ("2 × Block", "keine Objekte")
  andere-regeln  a rule other than B3/S23, under which the pattern lives on
                 and runs differently than under B3/S23

Every file also needs #N and #C lines, a name no other file has, a box that
fits the field and lines of cells of at most 70 characters.

Usage: scripts/check-patterns.py [DIRECTORY]   (default: patterns/ beside scripts/)
"""

import os
import re
import sys

N = 100                 # cells per row of the field
S = N + 2               # bits per row: the field's columns 1..N and a dead column on each side
FIELD = 0
for _r in range(1, N + 1):
    FIELD |= ((1 << N) - 1) << (_r * S + 1)
EDGE = 0
for _r in range(1, N + 1):
    for _c in (1, N):
        EDGE |= 1 << (_r * S + _c)
EDGE |= ((1 << N) - 1) << (1 * S + 1)
EDGE |= ((1 << N) - 1) << (N * S + 1)

MAX_GENERATIONS = 20000
CONWAY = (frozenset({3}), frozenset({2, 3}))

FOLDERS = ("stillleben", "oszillatoren", "raumschiffe", "kanonen", "methusalems", "reaktionen", "andere-regeln")


class PatternError(Exception):
    pass


# ---------------------------------------------------------------- reading

def parse_rule(text):
    m = re.fullmatch(r"[Bb]([0-8]*)/[Ss]([0-8]*)", text.strip())
    if not m:
        raise PatternError("Regel '%s' nicht in B/S-Schreibweise" % text)
    return frozenset(int(d) for d in m.group(1)), frozenset(int(d) for d in m.group(2))


def read_rle(path):
    """Name, comments, origin, width, height, rule text and live cells (row, column)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    info = {"name": None, "comments": [], "origin": None, "long_lines": []}
    header = None
    body = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r")
        if header is None:
            if line.startswith("#"):
                kind, text = line[1:2], line[2:].strip()
                if kind == "N":
                    info["name"] = text
                elif kind in ("C", "c"):
                    info["comments"].append(text)
                elif kind == "O":
                    info["origin"] = text
                continue
            if not line.strip():
                continue
            header = line
            if len(line) > 70:
                info["long_lines"].append(number)
            continue
        if len(line) > 70:
            info["long_lines"].append(number)
        body.append(line)
    if header is None:
        raise PatternError("kein Kopf 'x = , y = '")
    m = re.fullmatch(r"\s*x\s*=\s*(\d+)\s*,\s*y\s*=\s*(\d+)\s*(?:,\s*rule\s*=\s*(\S+))?\s*", header)
    if not m:
        raise PatternError("Kopf nicht lesbar: %s" % header)
    width, height = int(m.group(1)), int(m.group(2))
    rule_text = m.group(3) or "B3/S23"
    cells = set()
    row = column = 0
    count = ""
    ended = False
    for ch in "".join(body):
        if ended:
            break
        if ch.isdigit():
            count += ch
            continue
        n = int(count) if count else 1
        count = ""
        if ch == "b":
            column += n
        elif ch == "o":
            for i in range(n):
                cells.add((row, column + i))
            column += n
        elif ch == "$":
            row += n
            column = 0
        elif ch == "!":
            ended = True
        elif ch in " \t":
            pass
        else:
            raise PatternError("unbekanntes Zeichen '%s' in den Zellen" % ch)
    if not ended:
        raise PatternError("die Zellen enden nicht mit '!'")
    for r, c in cells:
        if r >= height or c >= width:
            raise PatternError("Zelle (%d, %d) außerhalb von x = %d, y = %d" % (c, r, width, height))
    info.update(width=width, height=height, rule_text=rule_text, cells=cells)
    return info


# ---------------------------------------------------------------- the field as one integer

def to_bits(cells, width, height):
    top, left = (N - height) // 2, (N - width) // 2
    bits = 0
    for r, c in cells:
        bits |= 1 << ((top + r + 1) * S + left + c + 1)
    return bits


def from_bits(bits):
    cells = []
    while bits:
        low = bits & -bits
        index = low.bit_length() - 1
        cells.append((index // S - 1, index % S - 1))
        bits ^= low
    return cells


def step(bits, rule):
    """One generation on the bounded field, by bit-sliced neighbour counts."""
    births, survivals = rule
    shifts = (1, S - 1, S, S + 1)
    neighbours = [bits << k for k in shifts] + [bits >> k for k in shifts]
    # Counts 0..8 in four bit planes.
    c0 = c1 = c2 = c3 = 0
    for x in neighbours:
        carry0 = c0 & x
        c0 ^= x
        carry1 = c1 & carry0
        c1 ^= carry0
        carry2 = c2 & carry1
        c2 ^= carry1
        c3 |= carry2
    planes = (c0, c1, c2, c3)
    all_ones = (1 << ((N + 2) * S)) - 1

    def exactly(n):
        m = all_ones
        for b in range(4):
            m &= planes[b] if (n >> b) & 1 else ~planes[b]
        return m

    born = 0
    for n in births:
        born |= exactly(n)
    stay = 0
    for n in survivals:
        stay |= exactly(n)
    return ((born & ~bits) | (stay & bits)) & FIELD


def box_of(cells):
    if not cells:
        return None
    rows = [r for r, _ in cells]
    cols = [c for _, c in cells]
    return min(rows), min(cols), max(rows), max(cols)


def shape_key(bits):
    """The cells moved so that the first one in reading order stands at bit 0, and where it stood."""
    if not bits:
        return 0, 0
    low = (bits & -bits).bit_length() - 1
    return bits >> low, low


def split_offset(d):
    dr = round(d / S)
    return dr, d - dr * S


def run(bits, rule, limit=MAX_GENERATIONS):
    """First return of the cells' shape: (start, period, (dx, dy), states, edge touched)."""
    seen = {}
    states = [bits]
    edge = False
    for g in range(limit + 1):
        if bits & EDGE:
            edge = True
        key, where = shape_key(bits)
        if key in seen:
            g0, where0 = seen[key]
            dr, dc = split_offset(where - where0)
            return g0, g - g0, (dc, dr), states, edge
        seen[key] = (g, where)
        bits = step(bits, rule)
        states.append(bits)
    return None, None, None, states, edge


# ---------------------------------------------------------------- census, as the program names objects

KNOWN = [
    ("Block", 1, ["OO", "OO"]),
    ("Bienenstock", 1, [".OO.", "O..O", ".OO."]),
    ("Laib", 1, [".OO.", "O..O", ".O.O", "..O."]),
    ("Boot", 1, ["OO.", "O.O", ".O."]),
    ("Schiff", 1, ["OO.", "O.O", ".OO"]),
    ("Wanne", 1, [".O.", "O.O", ".O."]),
    ("Teich", 1, [".OO.", "O..O", "O..O", ".OO."]),
    ("Langboot", 1, ["OO..", "O.O.", ".O.O", "..O."]),
    ("Kahn", 1, [".O..", "O.O.", ".O.O", "..O."]),
    ("Blinker", 2, ["OOO"]),
    ("Kröte", 2, [".OOO", "OOO."]),
    ("Leuchtfeuer", 2, ["OO..", "OO..", "..OO", "..OO"]),
    ("Gleiter", 4, [".O.", "..O", "OOO"]),
]
KIND_ORDER = [k[0] for k in KNOWN]


def normal(cells):
    r0 = min(r for r, _ in cells)
    c0 = min(c for _, c in cells)
    return frozenset((r - r0, c - c0) for r, c in cells)


def orientations(cells):
    out = []
    for flip in (False, True):
        cs = [(r, -c) if flip else (r, c) for r, c in cells]
        for _ in range(4):
            cs = [(c, -r) for r, c in cs]
            out.append(normal(cs))
    return out


def known_shapes():
    table = {}
    for name, period, rows in KNOWN:
        cells = [(r, c) for r, line in enumerate(rows) for c, ch in enumerate(line) if ch == "O"]
        bits = to_bits(cells, len(rows[0]), len(rows))
        for _ in range(period):
            for shape in orientations(from_bits(bits)):
                table.setdefault(shape, (name, period))
            bits = step(bits, CONWAY)
    return table


SHAPES = known_shapes()


def census(bits, rule, period):
    """The objects of a settled field, grouped as the program groups them."""
    phases = []
    b = bits
    for _ in range(period):
        phases.append(set(from_bits(b)))
        b = step(b, rule)
    parent = {}

    def root(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    def join(a, b):
        a, b = root(a), root(b)
        if a != b:
            parent[max(a, b)] = min(a, b)

    for p, cells in enumerate(phases):
        for cell in cells:
            parent[(p, cell)] = (p, cell)
    for p, cells in enumerate(phases):
        for r, c in cells:
            for dr in range(-2, 3):
                for dc in range(-2, 3):
                    if (r + dr, c + dc) in cells:
                        join((p, (r, c)), (p, (r + dr, c + dc)))
            nxt = phases[(p + 1) % period]
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    if (r + dr, c + dc) in nxt:
                        join((p, (r, c)), ((p + 1) % period, (r + dr, c + dc)))
    groups = {}
    for cell in phases[0]:
        groups.setdefault(root((0, cell)), set()).add(cell)
    counts = {}
    other_cells = 0
    for cells in groups.values():
        kind = SHAPES.get(normal(cells))
        name = "sonstige"
        if kind and kind[0] != "Gleiter" and period % kind[1] == 0:
            name = kind[0]
        if name == "sonstige":
            other_cells += len(cells)
        counts[name] = counts.get(name, 0) + 1
    kinds = sorted((k for k in KIND_ORDER if k in counts), key=lambda k: -counts[k])
    parts = ["%d × %s" % (counts[k], k) for k in kinds]
    if "sonstige" in counts:
        parts.append("%d × sonstige (%d %s)" % (counts["sonstige"], other_cells,
                                               "Zelle" if other_cells == 1 else "Zellen"))
    return ", ".join(parts) if parts else "keine Objekte"


# ---------------------------------------------------------------- what a pattern does

def behaviour_text(start, period, move, population):
    if start is None:
        return "kein Ende in %d Generationen" % MAX_GENERATIONS
    if move != (0, 0):
        return "bewegt sich um (%d, %d) alle %d Generationen" % (move[0], move[1], period)
    if population == 0:
        return "stirbt nach %d Generationen aus" % start
    what = "still (Periode 1)" if period == 1 else "Periode %d" % period
    if start == 0:
        return what
    return "ab Generation %d %s mit %d Zellen" % (start, what, population)


def gun_period(states, box):
    """Period p of the start's box while the cells outside it grow by gliders, or None."""
    top, left, bottom, right = box
    mask = 0
    for r in range(top, bottom + 1):
        mask |= ((1 << (right - left + 1)) - 1) << ((r + 1) * S + left + 1)
    last = len(states) - 1
    for g, b in enumerate(states):
        if b & EDGE:
            last = g - 1
            break
    for p in range(2, last // 2 + 1):
        for t in range(0, last - 2 * p + 1):
            if (states[t] & mask) == (states[t + p] & mask) == (states[t + 2 * p] & mask):
                grow1 = states[t + p].bit_count() - states[t].bit_count()
                grow2 = states[t + 2 * p].bit_count() - states[t + p].bit_count()
                if grow1 > 0 and grow1 == grow2 and grow1 % 5 == 0:
                    return p, grow1 // 5, t
                break
    return None


def check(path, folder):
    """The line to print and the list of faults."""
    faults = []
    info = read_rle(path)
    rule = parse_rule(info["rule_text"])
    w, h = info["width"], info["height"]
    if not info["name"]:
        faults.append("kein #N")
    if not info["comments"]:
        faults.append("kein #C")
    if info["long_lines"]:
        faults.append("Zeilen länger als 70 Zeichen: %s" % info["long_lines"])
    if w > N or h > N:
        faults.append("Box %d × %d passt nicht ins Feld" % (w, h))
        return "", faults
    cells = info["cells"]
    real = box_of(cells)
    if real and (real[2] + 1 != h or real[3] + 1 != w or real[0] != 0 or real[1] != 0):
        faults.append("x/y (%d × %d) passen nicht zu den Zellen" % (w, h))
    bits = to_bits(cells, w, h)
    start, period, move, states, edge = run(bits, rule)
    final_pop = states[-1].bit_count() if start is not None else None
    text = behaviour_text(start, period, move, final_pop)
    line = "%d Zellen, Box %d × %d, %s: %s" % (len(cells), w, h, info["rule_text"], text)
    conway = rule == CONWAY
    if folder != "andere-regeln" and not conway:
        faults.append("Regel %s statt B3/S23" % info["rule_text"])

    if folder == "stillleben":
        if not (start == 0 and period == 1 and cells):
            faults.append("kein Stillleben")
    elif folder == "oszillatoren":
        if not (start == 0 and period and period >= 2 and move == (0, 0)):
            faults.append("kein Oszillator")
    elif folder == "raumschiffe":
        if not (start == 0 and move != (0, 0)):
            faults.append("kein Raumschiff")
    elif folder == "kanonen":
        found = gun_period(states, box_of(from_bits(bits)))
        if not found:
            faults.append("keine Kanone: kein wiederkehrender Teil, der Gleiter ausstößt")
        else:
            p, gliders, t = found
            line += "; Kanone: Periode %d, %d Gleiter je Periode (ab Generation %d)" % (p, gliders, t)
    elif folder == "methusalems":
        if start is None or move != (0, 0):
            faults.append("kommt nicht zur Ruhe")
        elif start < 100:
            faults.append("kommt schon nach %d Generationen zur Ruhe" % start)
        else:
            line += "; am Ende: " + census(states[-1], rule, period)
    elif folder == "reaktionen":
        if start is None or move != (0, 0) or start == 0:
            faults.append("keine Reaktion, die zur Ruhe kommt")
        elif edge:
            faults.append("erreicht den Feldrand")
        else:
            result = census(states[start], rule, period)
            line += "; Ergebnis: " + result
            named = re.compile(r"(?<![\w])" + re.escape(result) + r"(?!\w)(?!,\s*\d+ ×)")
            if not any(named.search(c) for c in info["comments"]):
                faults.append("kein #C nennt das Ergebnis '%s'" % result)
    elif folder == "andere-regeln":
        if conway:
            faults.append("Regel B3/S23 gehört nicht hierher")
        else:
            lives = all(s for s in states[:50])
            _, _, _, conway_states, _ = run(bits, CONWAY, limit=min(len(states) - 1, 200))
            k = min(len(states), len(conway_states)) - 1
            differs = any(states[i] != conway_states[i] for i in range(k + 1))
            if not lives:
                faults.append("stirbt in den ersten 50 Generationen aus")
            if not differs:
                faults.append("läuft wie unter B3/S23")
    return line, faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "patterns")
    root = os.path.normpath(root)
    failures = 0
    total = 0
    names = {}
    per_folder = {}
    for folder in sorted(os.listdir(root)):
        directory = os.path.join(root, folder)
        if not os.path.isdir(directory):
            continue
        for file in sorted(os.listdir(directory)):
            if not file.endswith(".rle"):
                continue
            total += 1
            per_folder[folder] = per_folder.get(folder, 0) + 1
            path = os.path.join(directory, file)
            label = "%s/%s" % (folder, file)
            faults = []
            if folder not in FOLDERS:
                faults.append("unbekannter Ordner")
            if not re.fullmatch(r"[a-z0-9]+(-[a-z0-9]+)*\.rle", file):
                faults.append("Dateiname nicht klein, ASCII und mit Bindestrichen")
            try:
                line, more = check(path, folder)
                faults += more
                name = read_rle(path)["name"]
                if name in names:
                    faults.append("Name '%s' schon in %s" % (name, names[name]))
                names[name] = label
            except (PatternError, UnicodeDecodeError) as e:
                line, faults = "", faults + [str(e)]
            print("%-45s %s" % (label, line))
            for fault in faults:
                print("    FEHLER: %s" % fault)
            if faults:
                failures += 1
    print()
    print("%d Dateien: %s" % (total, ", ".join("%s %d" % kv for kv in sorted(per_folder.items()))))
    if failures:
        print("%d Dateien verhalten sich nicht wie ihr Ordner verlangt." % failures)
        return 1
    print("Alle Dateien verhalten sich wie ihr Ordner verlangt.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
