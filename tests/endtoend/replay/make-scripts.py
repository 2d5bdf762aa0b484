#!/usr/bin/env python3
"""Writes the key scripts of the replayed runs: every tutorial and story stage played from its solution (then
left through the clear menu), and seeded random presses on a few stages (drops, undo, the pause menu, the
dictionary view, held keys, time running out). Run once when the set is made; replay-test.sh then holds the
game to the traces recorded from these scripts.

Usage: make-scripts.py HARNESS VZSTAGE STAGES WORDLISTS DATA OUT
  DATA is a folder holding data1.dat and data0.dat (the frozen archives), OUT the folder of the scripts.
Prints the rows of runs.tsv for the scripts it wrote.
"""
import os
import random
import re
import subprocess
import sys
import tempfile

TUTORIAL = range(1101, 1109)
STORY = [1000 + 10 * chapter + index for chapter in range(1, 7) for index in range(1, 9)]
# Stage, seed, frames of play: a plain first lesson, an infinite piece, arrows, turns with a minute on the
# clock, big squares with a minute, tokoroten with everything moving.
RANDOM_RUNS = [(1101, 1, 3000), (1101, 2, 3000), (1018, 3, 3000), (1021, 4, 4000), (1032, 5, 4500),
               (1045, 6, 4500), (1061, 7, 4000), (1066, 8, 4000)]
DIRECTIONS = ["up", "down", "left", "right"]


def trace(harness, data, script, args, home):
    env = dict(os.environ, VELMORA_DATA_DIR=data, XDG_DATA_HOME=home)
    result = subprocess.run([harness, "--script", script, *args], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"make-scripts: the harness ended with {result.returncode}: {result.stderr.strip()[-300:]}")
    return result.stdout.splitlines()


def first_play_frame(harness, data, work, args):
    probe = os.path.join(work, "probe.keys")
    with open(probe, "w") as out:
        out.write("600 end\n")
    for line in trace(harness, data, probe, args, os.path.join(work, "probe-home")):
        match = re.match(r"F (\d+) screen Sequence::Game::Play$", line)
        if match:
            return int(match.group(1))
    sys.exit(f"make-scripts: no playing screen within 600 frames for {args}")


def solution_script(vzstage, stages, wordlists, stage, start):
    result = subprocess.run([vzstage, "keys", os.path.join(stages, f"stg{stage}.txt"), "--dic", wordlists,
                             "--solution", os.path.join(stages, f"stg{stage}.moves"), "--start", str(start)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"make-scripts: vzstage keys for stage {stage}: {result.stderr.strip()}")
    keys = [line for line in result.stdout.splitlines() if line and not line.startswith("#")]
    clear = [int(line.split()[2]) for line in result.stdout.splitlines() if line.startswith("# clear ")]
    # The clear menu: over to "leave to the mode", chosen; then the mode's own screen for a while.
    return keys + [f"{clear[0] + 60} press right", f"{clear[0] + 70} press z", f"{clear[0] + 300} end"]


def random_script(seed, start, frames):
    rng = random.Random(seed)
    lines = []
    f = start + 1

    def press(key, gap):
        nonlocal f
        lines.append(f"{f} press {key}")
        f += gap

    while f < start + frames:
        r = rng.random()
        if r < 0.40:
            press(rng.choice(DIRECTIONS), rng.randint(2, 6))
        elif r < 0.62:
            press(rng.choice(["z", "z", "z", "return"]), rng.choice([2, 3, 5, 10, 70]))
        elif r < 0.74:
            press("x", rng.randint(2, 30))
        elif r < 0.79:
            # A held key: repeats after a while, then every third frame.
            key = rng.choice(DIRECTIONS)
            lines.append(f"{f} down {key}")
            f += rng.randint(20, 80)
            lines.append(f"{f} up {key}")
            f += 2
        elif r < 0.83:
            press(rng.choice(["p", "p", "space", "escape"]), rng.randint(10, 30))
            for _ in range(rng.randint(0, 3)):
                press(rng.choice(["up", "down"]), rng.randint(4, 12))
            # Mostly back to play; now and then a retry (the second item after Up to the top).
            if rng.random() < 0.1:
                press("up", 5)
                press("up", 5)
                press("up", 5)
                press("down", 5)
                press("z", 200)
            else:
                press("up", 5)
                press("up", 5)
                press("up", 5)
                press(rng.choice(["x", "z"]), rng.randint(5, 20))
        elif r < 0.87:
            press("d", rng.randint(10, 30))
            for _ in range(rng.randint(0, 4)):
                press(rng.choice(["up", "down"]), rng.randint(3, 10))
            if rng.random() < 0.3:
                lines.append(f"{f} down down")
                f += rng.randint(35, 60)
                lines.append(f"{f} up down")
                f += 2
            press("x", rng.randint(5, 20))
        else:
            f += rng.randint(10, 120)
    lines.append(f"{start + frames} end")
    return lines


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    harness, vzstage, stages, wordlists, data, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for stage in list(TUTORIAL) + STORY:
            mode = 2 if stage in TUTORIAL else 0
            args = ["--stage", str(stage), "--mode", str(mode)]
            play = first_play_frame(harness, data, work, args)
            name = f"solution-{stage}"
            with open(os.path.join(out, name + ".keys"), "w") as script:
                script.write("\n".join(solution_script(vzstage, stages, wordlists, stage, play + 1)) + "\n")
            rows.append((name, " ".join(args)))
        for stage, seed, frames in RANDOM_RUNS:
            mode = 2 if stage in TUTORIAL else 0
            args = ["--stage", str(stage), "--mode", str(mode)]
            play = first_play_frame(harness, data, work, args)
            name = f"random-{stage}-{seed}"
            with open(os.path.join(out, name + ".keys"), "w") as script:
                script.write("\n".join(random_script(seed, play, frames)) + "\n")
            rows.append((name, " ".join(args)))
    for name, args in rows:
        print(f"{name}\t{name}\t{args}")


if __name__ == "__main__":
    main()
