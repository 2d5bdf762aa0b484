#!/usr/bin/env python3
"""vzsound: renders one effect, voice line or music track of the game into a byte-reproducible Ogg Vorbis file.

  vzsound effect SOURCE NAME OUT   synthesise effect NAME of SOURCE (an effects text file) with sox
  vzsound voice SOURCE NAME OUT    speak line NAME of SOURCE (a voice lines text file) with Open JTalk
  vzsound music SCORE OUT          play an ABC score with abc2midi and fluidsynth, cut to one seamless loop

Effects and voices are mono 44100 Hz, music is stereo 44100 Hz. Every file is high-passed at 20 Hz, so it
carries no DC offset, then brought to its group's loudness with its peak kept below -1.2 dBFS; effects and
voices start and end in a few milliseconds of silence. The Ogg serial number is derived from the output's
file name, so the same sources always give the same bytes. Exits 0 on success, 1 with one line on standard
error otherwise.
"""

import array
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib
from fractions import Fraction

RATE = 44100
# Below -1 dBFS with room for the coder's overshoot, which reaches a few tenths of a dB.
PEAK_CEILING_DB = -1.2
# Synthesised layers and the voice's vocoder leave offsets and slow drift below this, which no speaker plays
# but which would count in the levelling and make the mixer's sum step where a sound starts and stops.
HIGH_PASS_HZ = 20
# A short fade at both ends after the high-pass, so no sound starts or stops on a step (a click).
EDGE_FADE_SECONDS = 0.002
# Silence around a mono sound: the coder spreads its noise over a block of a few milliseconds, and where a
# sound begins or ends at the very edge of the stream that noise comes back as a step out of silence.
# Whole frames, so a sound's length stays exact: 5 and 10 ms.
LEAD_FRAMES = 220
TAIL_FRAMES = 441
# A layer whose mean is this large a part of its RMS is an offset rather than a sound (sox's exponential
# sweeps of non-sine shapes fall into this when they fall in frequency).
DC_LAYER_RATIO = 0.5
# Target RMS levels: effects and voices sit above the music so they stay audible over it.
TARGET_RMS_DB = {"effect": -15.0, "voice": -16.0, "music": -19.0}
SOUNDFONT = os.environ.get("VZSOUND_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2")
JTALK_DIC = os.environ.get("VZSOUND_JTALK_DIC", "/var/lib/mecab/dic/open-jtalk/naist-jdic")
JTALK_VOICE = os.environ.get(
    "VZSOUND_JTALK_VOICE", "/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice")
MUSIC_PASSES = 3
LOOP_GRID = 64
# The blend at the loop's start: 100 ms.
JOINT_FRAMES = 4410


class Failure(Exception):
    pass


def run(args, what):
    try:
        proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except FileNotFoundError:
        raise Failure(f"{what}: program '{args[0]}' not found (run tools/deps/ensure-packages.sh)")
    if proc.returncode != 0:
        last = (proc.stderr or proc.stdout).decode("utf-8", "replace").strip().splitlines()
        raise Failure(f"{what}: {args[0]} failed: {last[-1] if last else 'exit ' + str(proc.returncode)}")
    return proc.stdout.decode("utf-8", "replace") + proc.stderr.decode("utf-8", "replace")


def sox(args, what):
    # -R: repeatable noise and dither; -D: no dither, so silence stays digital silence.
    return run(["sox", "-R", "-D"] + args, what)


def mean_and_rms(path, what):
    out = sox([path, "-n", "stat"], what)
    values = {}
    for key in ("Mean    amplitude", "RMS     amplitude"):
        m = re.search(re.escape(key) + r":\s+(-?[0-9.e+-]+)", out)
        if not m:
            raise Failure(f"{what}: sox stat gave no {key.split()[0].lower()}")
        values[key] = float(m.group(1))
    return values["Mean    amplitude"], values["RMS     amplitude"]


def levels(path, what):
    out = sox([path, "-n", "stats"], what)
    found = {}
    for key in ("Pk lev dB", "RMS lev dB"):
        m = re.search(re.escape(key) + r"\s+(-?[0-9.]+|-inf)", out)
        if not m or m.group(1) == "-inf":
            raise Failure(f"{what}: rendered sound is silent")
        found[key] = float(m.group(1))
    return found["Pk lev dB"], found["RMS lev dB"]


def normalised_gain(path, kind, what):
    peak, rms = levels(path, what)
    return min(TARGET_RMS_DB[kind] - rms, PEAK_CEILING_DB - peak)


def serial_for(out):
    return zlib.crc32(os.path.basename(out).encode("utf-8")) & 0x7FFFFFFF


def encode(wav, out, what):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp_out = out + ".part"
    run(["oggenc", "-Q", "-q", "4", "-s", str(serial_for(out)), wav, "-o", tmp_out], what)
    os.replace(tmp_out, out)


def require(path, kind, what):
    # Checked up front: open_jtalk's own message does not say which file it lacks, and fluidsynth quietly
    # falls back to the machine's default soundfont, which would give other sounds than the sources ask for.
    if not os.path.exists(path):
        raise Failure(f"{what}: {kind} {path} is missing (run tools/deps/ensure-packages.sh)")


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise Failure(f"{path}: cannot read: {e.strerror}")
    except UnicodeDecodeError:
        raise Failure(f"{path}: not UTF-8 text")


# ---- effects -------------------------------------------------------------------------------------------------

def parse_effects(path):
    """[name] blocks; each line inside is '<start seconds> <sox effects...>', one layer of the mix."""
    effects = {}
    current = None
    for number, raw in enumerate(read_text(path).splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"\[([a-z0-9_]+)\]", line)
        if m:
            current = m.group(1)
            if current in effects:
                raise Failure(f"{path}:{number}: effect '{current}' defined twice")
            effects[current] = []
            continue
        if current is None:
            raise Failure(f"{path}:{number}: layer outside an [effect] block")
        start, _, rest = line.partition(" ")
        try:
            start = float(start)
        except ValueError:
            raise Failure(f"{path}:{number}: layer must start with its start time in seconds")
        if start < 0 or not rest.strip():
            raise Failure(f"{path}:{number}: layer needs a start time >= 0 and sox effects")
        effects[current].append((start, rest.split(), number))
    for name, layers in effects.items():
        if not layers:
            raise Failure(f"{path}: effect '{name}' has no layers")
    return effects


def render_effect(source, name, out, work):
    effects = parse_effects(source)
    if name not in effects:
        raise Failure(f"{source}: no effect named '{name}'")
    parts = []
    for i, (start, args, number) in enumerate(effects[name]):
        part = os.path.join(work, f"layer{i}.wav")
        sox(["-n", "-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32", part] + args
            + ["pad", f"{start}", "0"], f"{source}:{number}")
        mean, rms = mean_and_rms(part, f"{source}:{number}")
        if rms > 0 and abs(mean) > DC_LAYER_RATIO * rms:
            raise Failure(f"{source}:{number}: layer is mostly a DC offset (mean {mean:+.3f}, RMS {rms:.3f}); "
                          "a falling '/' sweep only works with sine, use ':' or '-'")
        parts.append(part)
    mixed = os.path.join(work, "mixed.wav")
    if len(parts) == 1:
        shutil.copy(parts[0], mixed)
    else:
        sox(["-m"] + [x for p in parts for x in ("-v", "1", p)] + ["-e", "floating-point", "-b", "32", mixed],
            f"{source}: [{name}]")
    finish_mono(mixed, "effect", out, work, f"{source}: [{name}]")


def finish_mono(wav, kind, out, work, what):
    # Levelled on what is heard: the gain is measured after the offset is gone.
    clean = os.path.join(work, "clean.wav")
    sox([wav, "-e", "floating-point", "-b", "32", clean, "highpass", str(HIGH_PASS_HZ),
         "fade", "h", str(EDGE_FADE_SECONDS), "-0", str(EDGE_FADE_SECONDS),
         "pad", f"{LEAD_FRAMES}s", f"{TAIL_FRAMES}s"], what)
    gain = normalised_gain(clean, kind, what)
    final = os.path.join(work, "final.wav")
    sox([clean, "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer", final, "gain", f"{gain:.3f}"], what)
    encode(final, out, what)


# ---- voices --------------------------------------------------------------------------------------------------

def parse_voices(path):
    """Lines 'name | pitch shift in half-tones | speed factor | text', and at most one '@allpass A' line that sets
    the all-pass constant of every line (the voice's own when there is none). → (lines by name, constant)."""
    voices = {}
    allpass = None
    for number, raw in enumerate(read_text(path).splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("@"):
            words = line.split()
            if words[0] != "@allpass" or len(words) != 2:
                raise Failure(f"{path}:{number}: expected '@allpass <constant>'")
            if allpass is not None:
                raise Failure(f"{path}:{number}: the all-pass constant is set twice")
            try:
                allpass = float(words[1])
            except ValueError:
                allpass = -1.0
            # At 1 the vocoder's warping filter is no longer stable.
            if not 0 <= allpass < 1:
                raise Failure(f"{path}:{number}: the all-pass constant must lie in 0..1 (1 excluded)")
            continue
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 4:
            raise Failure(f"{path}:{number}: expected 'name | pitch | speed | text'")
        name, pitch, speed, text = fields
        if not re.fullmatch(r"[a-z0-9_]+", name):
            raise Failure(f"{path}:{number}: bad line name '{name}'")
        if name in voices:
            raise Failure(f"{path}:{number}: line '{name}' defined twice")
        try:
            pitch, speed = float(pitch), float(speed)
        except ValueError:
            raise Failure(f"{path}:{number}: pitch and speed must be numbers")
        if not -24 <= pitch <= 24 or not 0.5 <= speed <= 2.0:
            raise Failure(f"{path}:{number}: pitch must lie in -24..24 and speed in 0.5..2")
        if not text:
            raise Failure(f"{path}:{number}: empty text")
        voices[name] = (pitch, speed, text, number)
    return voices, allpass


def render_voice(source, name, out, work):
    voices, allpass = parse_voices(source)
    if name not in voices:
        raise Failure(f"{source}: no voice line named '{name}'")
    pitch, speed, text, number = voices[name]
    what = f"{source}:{number}"
    require(JTALK_DIC, "the Open JTalk dictionary", what)
    require(JTALK_VOICE, "the HTS voice", what)
    text_file = os.path.join(work, "line.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    spoken = os.path.join(work, "spoken.wav")
    shape = ["-a", f"{allpass}"] if allpass is not None else []
    run(["open_jtalk", "-x", JTALK_DIC, "-m", JTALK_VOICE, "-fm", f"{pitch}", "-r", f"{speed}"] + shape
        + ["-ow", spoken, text_file], what)
    # Trim the synthesiser's silent margins, leave a short breath at both ends and resample for the mixer.
    trimmed = os.path.join(work, "trimmed.wav")
    sox([spoken, "-e", "floating-point", "-b", "32", trimmed,
         "silence", "1", "0.005", "-45d", "reverse", "silence", "1", "0.005", "-45d", "reverse",
         "rate", "-v", str(RATE), "fade", "h", "0.005", "reverse", "fade", "h", "0.03", "reverse", "pad", "0.02", "0.06"], what)
    finish_mono(trimmed, "voice", out, work, what)


# ---- music ---------------------------------------------------------------------------------------------------

def read_vlq(data, pos):
    value = 0
    while True:
        if pos >= len(data):
            raise Failure("truncated variable-length number")
        b = data[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if b < 0x80:
            return value, pos


def write_vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def parse_midi(data):
    """→ (division, tracks) with tracks as lists of (absolute tick, event bytes), running status expanded."""
    if data[:4] != b"MThd" or len(data) < 14:
        raise Failure("not a MIDI file")
    fmt, count, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise Failure("SMPTE time division is not supported")
    tracks, pos = [], 8 + struct.unpack(">I", data[4:8])[0]
    for _ in range(count):
        if data[pos:pos + 4] != b"MTrk":
            raise Failure("missing track chunk")
        end = pos + 8 + struct.unpack(">I", data[pos + 4:pos + 8])[0]
        pos += 8
        tick, status, events = 0, None, []
        while pos < end:
            delta, pos = read_vlq(data, pos)
            tick += delta
            first = data[pos]
            if first == 0xFF:
                length, body = read_vlq(data, pos + 2)
                events.append((tick, data[pos:body + length]))
                pos = body + length
            elif first in (0xF0, 0xF7):
                length, body = read_vlq(data, pos + 1)
                events.append((tick, data[pos:body + length]))
                pos = body + length
            else:
                if first & 0x80:
                    status = first
                    pos += 1
                if status is None:
                    raise Failure("running status without a status byte")
                size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                events.append((tick, bytes([status]) + data[pos:pos + size]))
                pos += size
        tracks.append(events)
        pos = end
    return fmt, division, tracks


def write_midi(fmt, division, tracks):
    out = [b"MThd", struct.pack(">IHHH", 6, fmt, len(tracks), division)]
    for events in tracks:
        body, last = bytearray(), 0
        for tick, raw in events:
            body += write_vlq(tick - last) + raw
            last = tick
        out += [b"MTrk", struct.pack(">I", len(body)), bytes(body)]
    return b"".join(out)


def is_meta(raw, kind):
    return raw[0] == 0xFF and raw[1] == kind


def is_note_off(raw):
    return raw[0] & 0xF0 == 0x80 or (raw[0] & 0xF0 == 0x90 and raw[2] == 0)


def loop_tempo(length, division, tempo):
    """The tempo (microseconds per quarter) nearest to `tempo` at which `length` ticks fill a whole number of
    the synthesiser's 64-frame blocks: it starts notes on block boundaries, so every pass then places its
    notes alike and the passes differ only in small ways that the joint's blend hides."""
    for step in range(0, tempo // 25):
        for candidate in (tempo - step, tempo + step):
            samples = Fraction(length * candidate * RATE, division * 1000000)
            if samples.denominator == 1 and samples.numerator % LOOP_GRID == 0:
                return candidate, int(samples)
    raise Failure("the tune is too short to loop on the synthesiser's 64-frame grid; make it longer")


def loop_midi(data, passes):
    """Repeats the tune `passes` times; → (new MIDI bytes, samples of one pass)."""
    fmt, division, tracks = parse_midi(data)
    signatures = {raw[3:5] for ev in tracks for _, raw in ev if is_meta(raw, 0x58)}
    if len(signatures) > 1:
        raise Failure("the score changes its metre; one metre per tune")
    num, den_power = signatures.pop() if signatures else (4, 2)
    bar = num * division * 4 // (1 << den_power)
    # abc2midi ends its tracks a few ticks after the last bar line: one pass is the whole bars.
    last = max((t for ev in tracks for t, _ in ev), default=0)
    length = last // bar * bar
    if length <= 0:
        raise Failure("the score is shorter than one bar")
    tempos = {int.from_bytes(raw[3:6], "big") for ev in tracks for _, raw in ev if is_meta(raw, 0x51)}
    if len(tempos) > 1:
        raise Failure("the score changes its tempo; one tempo per tune")
    tempo, samples = loop_tempo(length, division, tempos.pop() if tempos else 500000)
    tempo_event = b"\xff\x51\x03" + tempo.to_bytes(3, "big")
    looped = []
    for events in tracks:
        # Notes ending on the last bar line end there; a note ending at a pass boundary goes before the
        # notes that start there.
        body = [(t + k * length, tempo_event if is_meta(raw, 0x51) else raw) for k in range(passes)
                for t, raw in events
                if not is_meta(raw, 0x2F) and (t < length or (t == length and is_note_off(raw)))]
        body.sort(key=lambda e: (e[0], 0 if is_note_off(e[1]) else 1))
        body.append((passes * length, b"\xff\x2f\x00"))
        looped.append(body)
    return write_midi(fmt if fmt else 1, division, looped), samples


def cut_loop(rendered, samples, out, what):
    """Keeps the middle pass of three (it already carries the reverb tail of the pass before it, as the loop
    will) and blends the start of the pass after it into its first JOINT_FRAMES frames: the loop's end then
    runs on into exactly the samples that followed it in the rendering, so the joint has no step even where
    two passes do not render quite alike."""
    try:
        with wave.open(rendered, "rb") as w:
            if w.getsampwidth() != 2 or w.getframerate() != RATE:
                raise Failure(f"{what}: fluidsynth wrote an unexpected format")
            channels = w.getnchannels()
            pcm = array.array("h", w.readframes(w.getnframes()))
    except (wave.Error, EOFError) as e:
        raise Failure(f"{what}: unreadable rendering: {e}")
    if sys.byteorder != "little":
        pcm.byteswap()
    if len(pcm) < (2 * samples + JOINT_FRAMES) * channels:
        raise Failure(f"{what}: the rendering is shorter than its passes")
    loop = pcm[samples * channels:2 * samples * channels]
    after = 2 * samples * channels
    for frame in range(JOINT_FRAMES):
        weight = 0.5 * (1 + math.cos(math.pi * frame / JOINT_FRAMES))
        for c in range(channels):
            i = frame * channels + c
            loop[i] = round(weight * pcm[after + i] + (1 - weight) * loop[i])
    if sys.byteorder != "little":
        loop.byteswap()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(loop.tobytes())


def render_music(score, out, work):
    text = read_text(score)
    if not re.search(r"^X:", text, re.M) or not re.search(r"^K:", text, re.M):
        raise Failure(f"{score}: not an ABC tune (needs X: and K: fields)")
    require(SOUNDFONT, "the soundfont", score)
    midi = os.path.join(work, "tune.mid")
    log = run(["abc2midi", score, "-o", midi], score)
    for line in log.splitlines():
        if line.startswith("Error") or line.startswith("Warning"):
            raise Failure(f"{score}: abc2midi: {line.strip()}")
    if not os.path.exists(midi):
        raise Failure(f"{score}: abc2midi wrote no MIDI file")
    with open(midi, "rb") as f:
        try:
            looped, samples = loop_midi(f.read(), MUSIC_PASSES)
        except (Failure, IndexError, struct.error) as e:
            raise Failure(f"{score}: MIDI from abc2midi: {e}")
    looped_midi = os.path.join(work, "looped.mid")
    with open(looped_midi, "wb") as f:
        f.write(looped)
    rendered = os.path.join(work, "rendered.wav")
    # Chorus off: its free-running modulation would make the passes differ even more.
    run(["fluidsynth", "-ni", "-C0", "-R1", "-g", "0.6", "-r", str(RATE), "-o", "synth.cpu-cores=1",
         "-F", rendered, SOUNDFONT, looped_midi], score)
    # High-passed across all passes before the cut, so the filter has settled long before the loop's start
    # and its two ends meet as they did in the rendering. A decibel down keeps the filter's overshoot off the
    # rails of the 16-bit file the cut reads; the levelling gives it back.
    clean = os.path.join(work, "clean.wav")
    sox([rendered, "-b", "16", "-e", "signed-integer", clean, "gain", "-1", "highpass", str(HIGH_PASS_HZ)], score)
    cut = os.path.join(work, "cut.wav")
    cut_loop(clean, samples, cut, score)
    gain = normalised_gain(cut, "music", score)
    final = os.path.join(work, "final.wav")
    sox([cut, "-b", "16", "-e", "signed-integer", final, "gain", f"{gain:.3f}"], score)
    encode(final, out, score)


def main(argv):
    if len(argv) >= 1 and argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    usage = "usage: vzsound effect|voice SOURCE NAME OUT | vzsound music SCORE OUT (see --help)"
    if not argv:
        print(usage, file=sys.stderr)
        return 1
    command, args = argv[0], argv[1:]
    shapes = {"effect": 3, "voice": 3, "music": 2}
    if command not in shapes or len(args) != shapes[command]:
        print(usage, file=sys.stderr)
        return 1
    try:
        with tempfile.TemporaryDirectory(prefix="vzsound-") as work:
            if command == "effect":
                render_effect(args[0], args[1], args[2], work)
            elif command == "voice":
                render_voice(args[0], args[1], args[2], work)
            else:
                render_music(args[0], args[1], work)
    except Failure as e:
        print(f"vzsound: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
