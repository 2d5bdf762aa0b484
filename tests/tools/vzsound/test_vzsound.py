#!/usr/bin/env python3
"""Checks of tools/vzsound: usage and errors, byte-identical renders, and the music loop cut."""

import math
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "tools", "vzsound", "vzsound.py")
# The tool's functions are tested directly: import it from its own folder.
sys.path.insert(0, os.path.dirname(os.path.abspath(TOOL)))
import vzsound  # noqa: E402

EFFECTS = """
[beep]
0.00 synth 0.10 sine 880 fade q 0.005 0.1 0.05
0.05 synth 0.10 sine 1320 fade q 0.005 0.1 0.05
"""
VOICES = "@allpass 0.6\nhello | 14 | 1.1 | こんにちは！\n"
# A tone riding on an offset of a fifth of full scale, as a careless layer leaves one.
BIASED = "[biased]\n0.00 synth 0.30 sine 440 20 fade q 0.005 0.3 0.1\n"
TUNE = """X:1
T:loop
M:4/4
L:1/4
Q:1/4=120
K:C
""" + '"C"C E G c | "G"B G "C"c2 |\n' * 4


def tool(*args, env=None):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})))


def frames(path):
    return int(subprocess.run(["soxi", "-s", path], capture_output=True, text=True, check=True).stdout)


def stat(path, *effects):
    out = subprocess.run(["sox", path, "-n", *effects, "stat"], capture_output=True, text=True, check=True).stderr
    return {line.split(":")[0].strip(): float(line.split(":")[1]) for line in out.splitlines()
            if ":" in line and line.split(":")[1].strip()}


def edges(path):
    raw = subprocess.run(["sox", path, "-t", "s16", "-"], capture_output=True, check=True).stdout
    first, last = int.from_bytes(raw[:2], "little", signed=True), int.from_bytes(raw[-2:], "little", signed=True)
    return abs(first), abs(last)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def out(self, name):
        return os.path.join(self.dir.name, name)


class Usage(Fixture):
    def test_help(self):
        r = tool("--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("vzsound effect", r.stdout)

    def test_bad_input_gives_one_line_and_exit_1(self):
        fx = self.write("fx.txt", EFFECTS)
        cases = [
            ((), "usage"),
            (("sing", fx, "beep", self.out("a.ogg")), "usage"),
            (("effect", fx, self.out("a.ogg")), "usage"),
            (("effect", self.out("none.txt"), "beep", self.out("a.ogg")), "cannot read"),
            (("effect", fx, "boop", self.out("a.ogg")), "no effect named 'boop'"),
            (("effect", self.write("e1.txt", "0 synth 1 sine 440\n"), "x", self.out("a.ogg")), "outside"),
            (("effect", self.write("e2.txt", "[x]\nsoon synth 1 sine 440\n"), "x", self.out("a.ogg")), "start time"),
            (("effect", self.write("e3.txt", "[x]\n0 synth 1 sine banana\n"), "x", self.out("a.ogg")), "sox failed"),
            (("effect", self.write("e4.txt", "[x]\n[x]\n"), "x", self.out("a.ogg")), "defined twice"),
            (("voice", self.write("v1.txt", "a | 1 | 1\n"), "a", self.out("a.ogg")), "expected"),
            (("voice", self.write("v2.txt", "a | 40 | 1 | あ\n"), "a", self.out("a.ogg")), "pitch must lie"),
            (("voice", self.write("v3.txt", VOICES), "bye", self.out("a.ogg")), "no voice line"),
            (("voice", self.write("v5.txt", "@allpass 1\n" + VOICES), "hello", self.out("a.ogg")), "must lie in 0..1"),
            (("voice", self.write("v6.txt", "@allpass x\n" + VOICES), "hello", self.out("a.ogg")), "must lie in 0..1"),
            (("voice", self.write("v7.txt", VOICES + "@allpass 0.5\n"), "hello", self.out("a.ogg")), "set twice"),
            (("voice", self.write("v8.txt", "@speed 2\n" + VOICES), "hello", self.out("a.ogg")), "'@allpass"),
            (("effect", self.write("e5.txt", "[x]\n0 synth 0.5 square 880/220\n"), "x", self.out("a.ogg")),
             "mostly a DC offset"),
            (("music", self.write("n.abc", "just words\n"), self.out("a.ogg")), "not an ABC tune"),
            (("music", self.write("m.abc", TUNE.replace("Q:1/4=120", "Q:1/4=120\nM:3/4")), self.out("a.ogg")),
             "abc2midi"),
            (("music", self.write("s.abc", "X:1\nM:4/4\nL:1/4\nK:C\nC/\n"), self.out("a.ogg")), "shorter than one bar"),
        ]
        # A missing package's data file is named, never replaced by whatever the machine has instead.
        missing = os.path.join(self.dir.name, "absent")
        cases += [
            (("voice", self.write("v4.txt", VOICES), "hello", self.out("a.ogg"), {"VZSOUND_JTALK_VOICE": missing}),
             "HTS voice " + missing + " is missing"),
            (("music", self.write("t.abc", TUNE), self.out("a.ogg"), {"VZSOUND_SOUNDFONT": missing}),
             "soundfont " + missing + " is missing"),
        ]
        for args, message in cases:
            with self.subTest(args=args[:2]):
                env = args[-1] if args and isinstance(args[-1], dict) else None
                r = tool(*(args[:-1] if env else args), env=env)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
                self.assertIn(message, r.stderr)
                self.assertFalse(os.path.exists(self.out("a.ogg")))


class Rendering(Fixture):
    def render_twice(self, *args):
        # The Ogg serial number follows the file name, so both renders use the same name.
        os.makedirs(self.out("again"))
        first, second = self.out("sound.ogg"), self.out("again/sound.ogg")
        for out in (first, second):
            r = tool(*args, out)
            self.assertEqual(r.returncode, 0, r.stderr)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read(), "two renders of the same source differ")
        return first

    def test_effect_is_reproducible_mono_and_as_long_as_its_layers(self):
        ogg = self.render_twice("effect", self.write("fx.txt", EFFECTS), "beep")
        self.assertEqual(frames(ogg), round(0.15 * 44100) + vzsound.LEAD_FRAMES + vzsound.TAIL_FRAMES)
        info = subprocess.run(["soxi", ogg], capture_output=True, text=True).stdout
        self.assertRegex(info, r"Channels\s*: 1")

    def test_effect_offset_is_removed_before_levelling(self):
        ogg = self.render_twice("effect", self.write("fx.txt", BIASED), "biased")
        self.assertLess(abs(stat(ogg)["Mean    amplitude"]), 0.002)
        # Levelled on the tone alone: -15 dBFS as heard, not the tone and offset together.
        heard = stat(ogg, "highpass", "20")["RMS     amplitude"]
        self.assertAlmostEqual(20 * math.log10(heard), vzsound.TARGET_RMS_DB["effect"], delta=0.3)
        self.assertLess(max(edges(ogg)), 100)

    def test_voice_is_reproducible_speaks_and_has_no_offset(self):
        ogg = self.render_twice("voice", self.write("v.txt", VOICES), "hello")
        self.assertGreater(frames(ogg), 0.3 * 44100)
        self.assertLess(abs(stat(ogg)["Mean    amplitude"]), 0.002)
        self.assertLess(max(edges(ogg)), 100)

    def test_music_is_cut_to_whole_bars_on_the_synthesisers_block_grid(self):
        ogg = self.render_twice("music", self.write("t.abc", TUNE))
        # Eight bars at 120 beats a minute: 16 s, a whole number of 64-frame blocks already.
        self.assertEqual(frames(ogg), 16 * 44100)


class MidiLoop(unittest.TestCase):
    def midi(self, events, division=480):
        return vzsound.write_midi(1, division, [events])

    def test_notes_ending_on_the_last_bar_line_are_released_in_every_pass(self):
        # Sixteen 4/4 bars at 112 beats a minute: a note in the first and in the last bar, the last one ending
        # on the final bar line; abc2midi's end-of-track marker a few ticks later is dropped.
        events = [(0, b"\xff\x58\x04\x04\x02\x18\x08"), (0, b"\xff\x51\x03\x08\x2c\xa2"),
                  (0, b"\x90\x3c\x50"), (1920, b"\x80\x3c\x00"),
                  (28800, b"\x90\x40\x50"), (30720, b"\x80\x40\x00"), (30746, b"\xff\x2f\x00")]
        looped, samples = vzsound.loop_midi(self.midi(events), 2)
        _, _, tracks = vzsound.parse_midi(looped)
        notes = [(t, raw[0] & 0xF0) for t, raw in tracks[0] if raw[0] & 0xF0 in (0x80, 0x90)]
        self.assertEqual(notes, [(0, 0x90), (1920, 0x80), (28800, 0x90), (30720, 0x80),
                                 (30720, 0x90), (32640, 0x80), (59520, 0x90), (61440, 0x80)])
        self.assertEqual(tracks[0][-1], (61440, b"\xff\x2f\x00"))
        # 535714 us a beat, nudged to 540000: the nearest at which 16 bars fill whole 64-frame blocks.
        tempos = {raw[3:6] for _, raw in tracks[0] if raw[:2] == b"\xff\x51"}
        self.assertEqual(tempos, {(540000).to_bytes(3, "big")})
        self.assertEqual(samples, 1524096)

    def test_tempo_changes_are_refused(self):
        events = [(0, b"\xff\x51\x03\x07\xa1\x20"), (0, b"\x90\x3c\x50"), (960, b"\xff\x51\x03\x06\x1a\x80"),
                  (1920, b"\x80\x3c\x00")]
        with self.assertRaisesRegex(vzsound.Failure, "one tempo"):
            vzsound.loop_midi(self.midi(events), 3)


if __name__ == "__main__":
    unittest.main()
