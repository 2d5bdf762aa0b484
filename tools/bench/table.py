#!/usr/bin/env python3
"""Prints the table of `make bench` from the JSON files the benchmark programs wrote.

usage: table.py RESULTS_DIR [FIGURES]
RESULTS_DIR holds one NAME.json per program (Google Benchmark's JSON output, or the same shape written by
another harness); FIGURES (default: figures.txt beside this script) says which results are compared, and the
targets some of them have: a target column shows "<= N" or ">= N" (N in the figure's unit), or "<= Nx" or
">= Nx" (our figure divided by the peer's), and whether the figure meets it. The column "ours / peer" is
always our figure divided by the peer's; a figure a program did not report, or a peer's figure of 0, shows
as "-" and no ratio.
"""
import json
import os
import re
import sys

TIME_SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def fail(message):
    print(f"table.py: {message}", file=sys.stderr)
    sys.exit(2)


def load_results(folder):
    results = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        program = file[:-5]
        path = os.path.join(folder, file)
        if os.path.getsize(path) == 0:
            continue  # a program whose benchmarks were all filtered out writes nothing
        try:
            with open(path, encoding="utf-8") as stream:
                document = json.load(stream)
        except (OSError, ValueError) as error:
            fail(f"{file}: not a benchmark result ({error})")
        for run in document.get("benchmarks", []):
            # Repetitions report aggregates; the mean stands for the figure.
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "mean":
                continue
            results[f"{program}:{run.get('run_name', run['name'])}"] = run
    return results


def load_figures(path):
    figures = []
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split(" | ")]
            if len(fields) not in (4, 5):
                fail(f"{path}:{number}: expected 'label | ours | peer | measure [| target]'")
            target = fields[4] if len(fields) == 5 else ""
            if target and not re.fullmatch(r"(<=|>=) *[0-9.]+x?", target):
                fail(f"{path}:{number}: a target is '<= N' or '>= N' (or Nx, times the peer), not '{target}'")
            figures.append(fields[:4] + [target])
    return figures


def value(run, label, measure):
    """The figure in the unit its label names."""
    if measure == "time":
        seconds = run["cpu_time"] * TIME_SCALE[run.get("time_unit", "ns")]
        unit = "ms" if "(ms)" in label else "us"
        return seconds / TIME_SCALE[unit]
    if measure == "rate":
        if "MB/s" in label:
            return run["bytes_per_second"] / 1e6
        return run["items_per_second"]
    if measure == "value":
        return run["value"] if "value" in run else run["cpu_time"]
    return run.get(measure)


def ratio_text(ratio):
    """Two decimals, or two significant digits for a ratio below 0.1 (a figure far below its peer's)."""
    return f"{ratio:.2f}x" if ratio >= 0.1 else f"{ratio:.2g}x"


def meets(figure, target):
    bound = float(target[2:].strip().rstrip("x"))
    return figure <= bound if target.startswith("<=") else figure >= bound


def verdict(target, mine, theirs):
    """The target column: the target and whether our figure (or, for a target in x, our figure divided by
    the peer's) meets it."""
    if not target:
        return ""
    if target.endswith("x"):
        if not theirs:
            return f"{target} no peer"
        mine = mine / theirs
    return f"{target} {'met' if meets(mine, target) else 'MISSED'}"


def find(results, pattern):
    if pattern == "-":
        return None
    expression = re.compile(pattern)
    for name, run in results.items():
        if expression.search(name):
            return run
    return None


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 else 2
    folder = argv[1]
    if not os.path.isdir(folder):
        fail(f"{folder}: no such folder")
    figures_path = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "figures.txt")
    results = load_results(folder)
    figures = load_figures(figures_path)

    rows = [("figure", "ours", "peer", "ours / peer", "target")]
    for label, ours_pattern, peer_pattern, measure, target in figures:
        ours = find(results, ours_pattern)
        peer = find(results, peer_pattern)
        if ours is None:
            rows.append((label, "not run", "", "", target))
            continue
        mine = value(ours, label, measure)
        if mine is None:
            rows.append((label, "-", "", "", target))
            continue
        if peer is None:
            rows.append((label, f"{mine:.4g}", "-", "", verdict(target, mine, None)))
            continue
        theirs = value(peer, label, measure)
        if not theirs:
            rows.append((label, f"{mine:.4g}", "-", "", verdict(target, mine, None)))
            continue
        # Always our figure divided by the peer's, as the targets in x are: for a rate above 1 is better, for
        # a time or a size below 1.
        rows.append((label, f"{mine:.4g}", f"{theirs:.4g}", ratio_text(mine / theirs), verdict(target, mine, theirs)))

    widths = [max(len(row[column]) for row in rows) for column in range(5)]
    for index, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[column]) if column in (0, 4) else cell.rjust(widths[column])
                        for column, cell in enumerate(row)).rstrip())
        if index == 0:
            print("  ".join("-" * width for width in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
