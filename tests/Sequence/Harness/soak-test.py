#!/usr/bin/env python3
"""A long run of the game under the scripted harness: cycles of title -> free mode -> a stage played from its
solution to its clear and its dictionary -> a timed stage left to run out, with the pause menu, a retry and a
leave -> the tutorial -> the title, until the run holds at least --frames frames (an hour of game time by
default). Some menu steps of every cycle are taken on SDL's virtual pad, so the pad stays attached all the
while, as a player's would.

The key script is built as the run goes: the first two cycles are found by short probe runs that watch the
trace for each screen; every later cycle repeats the second one frame for frame, and the run checks that each
of them reaches the same screens at the same frames. At every screen change the harness walks the allocator's
heaps. The test fails on heap damage, on a failure box, on a cycle that goes astray, and on resident memory
that grows by more than --growth-kb from the first cycles to the last.

Usage: soak-test.py HARNESS VZSTAGE STAGES WORDLISTS [--frames N] [--growth-kb K] [--keep DIR]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

# A screen change of the game must show within this many frames of the key that asks for it.
SCREEN_WAIT = 400
PLAY = "Sequence::Game::Play"


def die(message):
    print(f"soak-test: {message}", file=sys.stderr)
    sys.exit(1)


class Run:
    def __init__(self, harness, work):
        self.harness = harness
        self.work = work
        self.lines = []  # (frame, text) of the key script
        self.probes = 0

    def key(self, frame, key):
        self.lines.append((frame, f"press {key}"))

    def keys(self, frame, *keys, gap=10):
        """Presses keys one after another, gap frames apart; returns the frame after the last."""
        for key in keys:
            self.key(frame, key)
            frame += gap
        return frame

    def script(self, end, extra=()):
        path = os.path.join(self.work, "script.txt")
        with open(path, "w") as out:
            for frame, text in sorted(list(self.lines) + list(extra), key=lambda line: line[0]):
                out.write(f"{frame} {text}\n")
            out.write(f"{end} end\n")
        return path

    def trace(self, end, extra_args=()):
        """Runs the script so far to frame end; returns the trace's screen and play lines as (frame, text)."""
        self.probes += 1
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.work, f"home{self.probes}"))
        result = subprocess.run([self.harness, "--script", self.script(end), *extra_args], env=env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            die(f"the harness ended with {result.returncode} before frame {end}: {result.stderr.strip()[-500:]}")
        events = []
        for line in result.stdout.splitlines():
            match = re.match(r"F (\d+) ((?:screen|play) .*)$", line)
            if match:
                events.append((int(match.group(1)), match.group(2)))
        return events

    def wait(self, screen, after, within=SCREEN_WAIT):
        """The first frame after `after` at which `screen` shows."""
        for frame, text in self.trace(after + within):
            if frame > after and text == f"screen {screen}":
                return frame
        die(f"no screen {screen} within {within} frames of frame {after}")

    def started(self, after):
        """The stage the game started after `after`, from the trace's play line."""
        for frame, text in self.trace(after + SCREEN_WAIT):
            if frame > after and text.startswith("play "):
                return int(text.split()[2])
        die(f"no stage started within {SCREEN_WAIT} frames of frame {after}")


def solution_keys(vzstage, stages, wordlists, stage, start):
    result = subprocess.run([vzstage, "keys", os.path.join(stages, f"stg{stage}.txt"), "--dic", wordlists,
                             "--solution", os.path.join(stages, f"stg{stage}.moves"), "--start", str(start)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        die(f"vzstage keys for stage {stage}: {result.stderr.strip()}")
    keys, clear = [], None
    for line in result.stdout.splitlines():
        fields = line.split()
        if fields[:2] == ["#", "clear"]:
            clear = int(fields[2])
        elif fields and fields[0] != "#":
            keys.append((int(fields[0]), " ".join(fields[1:])))
    if clear is None:
        die(f"the solution of stage {stage} does not clear it")
    return keys, clear


def free_series_one(stages):
    """The first stage of free series 1, and its first timed stage with that stage's place in the list."""
    numbers = sorted(int(n) for n in re.findall(r'<Stage number="(1\d\d)"',
                                                  open(os.path.join(stages, "stages.txt"), encoding="cp932").read()))
    if not numbers:
        die("free series 1 holds no stage")
    for index, number in enumerate(numbers):
        text = open(os.path.join(stages, f"stg{number}.txt"), encoding="cp932").read()
        if re.search(r'\btime="[1-9]\d*"', text):
            return numbers[0], number, index
    die("free series 1 holds no timed stage")


def cycle(run, args, title, first, plan):
    """One cycle from the title (cursor on the free mode item) back to it; returns the frame of its return."""
    cleared, timed, index = plan
    columns = 4
    f = run.keys(title + 10, "pad:a")
    free = run.wait("Sequence::Free::Parent", title)
    f = run.keys(free + 72, "z", gap=100)  # the series list, then the card grid
    if not first:
        # The grid remembers the timed stage's card from the cycle before.
        f = run.keys(f, *(["left"] * (index % columns) + ["up"] * (index // columns)))
    run.key(f, "z")
    if run.started(f - 1) != cleared:
        die(f"the card chosen at frame {f} is not stage {cleared}")
    play = run.wait(PLAY, f)
    keys, clear = solution_keys(args.vzstage, args.stages, args.wordlists, cleared, play + 1)
    run.lines.extend(keys)
    if run.wait("Sequence::Game::Clear", play, clear - play + 10) != clear:
        die(f"stage {cleared} was not cleared at frame {clear}")
    run.key(clear + 60, "z")  # its dictionary
    dictionary = run.wait("Sequence::Game::ViewDic", clear + 59)
    run.key(dictionary + 60, "x")
    back = run.wait("Sequence::Game::Clear", dictionary)
    f = run.keys(back + 30, "right", "z")  # leave
    free = run.wait("Sequence::Free::Parent", back)

    f = run.keys(free + 60, *(["right"] * (index % columns) + ["down"] * (index // columns)))
    run.key(f, "z")
    if run.started(f - 1) != timed:
        die(f"the card chosen at frame {f} is not stage {timed}")
    play = run.wait(PLAY, f)
    f = run.keys(play + 30, "pad:start")
    run.wait("Sequence::Game::Pause", play)
    f = run.keys(f + 20, "down", "up", "z")  # back to the game
    resumed = run.wait(PLAY, f - 11)
    up = run.wait("Sequence::Game::TimeUp", resumed, 60 * 60 * 10)
    f = run.keys(up + 60, "right", "right", "z")  # retry
    play = run.wait(PLAY, up, 60 * 5)
    f = run.keys(play + 30, "p")
    f = run.keys(f + 20, "down", "z")  # retry from the pause menu
    play = run.wait(PLAY, f, 60 * 5)
    f = run.keys(play + 30, "p")
    f = run.keys(f + 20, "down", "down", "z")  # leave
    free = run.wait("Sequence::Free::Parent", f - 11)

    f = run.keys(free + 60, "x", "x", gap=60)
    title = run.wait("Sequence::Title", free)
    f = run.keys(title + 20, "pad:down", "pad:a")
    tutorial = run.wait("Sequence::Tutorial::Parent", title)
    run.key(tutorial + 100, "z")
    play = run.wait(PLAY, tutorial + 100, 60 * 5)
    f = run.keys(play + 60, "p")
    f = run.keys(f + 20, "down", "down", "z")
    back = run.wait("Sequence::Tutorial::Parent", f - 11)
    run.key(back + 100, "pad:b")
    title = run.wait("Sequence::Title", back + 100)
    run.key(title + 20, "up")  # the cursor back on free mode
    return title + 20


def screens_between(events, start, end):
    return [(frame - start, text) for frame, text in events if start <= frame < end]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("harness")
    parser.add_argument("vzstage")
    parser.add_argument("stages")
    parser.add_argument("wordlists")
    parser.add_argument("--frames", type=int, default=200000)
    parser.add_argument("--growth-kb", type=int, default=2048)
    parser.add_argument("--keep", help="keep the script, the trace and the screen log in this folder")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as temp:
        work = args.keep or temp
        os.makedirs(work, exist_ok=True)
        run = Run(args.harness, work)
        plan = free_series_one(args.stages)

        title = run.wait("Sequence::Title", 0)
        f = run.keys(title + 10, "space", "down")
        starts = [f]
        starts.append(cycle(run, args, f, True, plan))
        starts.append(cycle(run, args, starts[-1], False, plan))
        length = starts[2] - starts[1]
        pattern = [(frame - starts[1], text) for frame, text in run.lines if starts[1] < frame <= starts[2]]
        print(f"cycle of {length} frames found with {run.probes} probe runs", flush=True)
        while starts[-1] < args.frames:
            run.lines.extend((frame + starts[-1], text) for frame, text in pattern)
            starts.append(starts[-1] + length)

        log = os.path.join(work, "screens.txt")
        events = run.trace(starts[-1] + 60, ["--screen-check", log])
        expected = screens_between(events, starts[1], starts[2])
        for number in range(2, len(starts) - 1):
            got = screens_between(events, starts[number], starts[number + 1])
            if got != expected:
                die(f"cycle {number + 1} (frames {starts[number]}-{starts[number + 1]}) went astray: "
                    f"{[e for e in got if e not in expected][:3] or got[len(expected):][:3]}")

        changes = []
        for line in open(log):
            frame, screen, kb = line.split()[:3]
            changes.append((int(frame), int(kb)))

        def resident_before(frame):
            return [kb for at, kb in changes if at < frame][-1]

        # The same point of every cycle: its last screen, back on the title. The allocator keeps some freed
        # blocks for reuse and threads finish loads in any order, so one cycle's figure moves by a few MB
        # either way; growth is the median of the last three cycles against the median of the first three.
        ends = [resident_before(start) for start in starts[1:]]
        group = min(3, len(ends) // 2) or 1
        first = sorted(ends[:group])[group // 2]
        last = sorted(ends[-group:])[group // 2]
        print(f"{starts[-1]} frames in {len(starts) - 1} cycles of {length}; resident at the end of each cycle "
              f"(kB): {' '.join(map(str, ends))}; {last - first:+d} kB from the first cycles to the last")
        if last - first > args.growth_kb:
            die(f"resident memory grew by {last - first} kB over the run (at most {args.growth_kb})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
