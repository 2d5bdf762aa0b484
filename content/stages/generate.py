#!/usr/bin/env python3
"""Generates the free-mode series 1 and 2 and the story chapters, and writes stages.txt.

    content/stages/generate.py VZSTAGE WORD_LISTS PART...

VZSTAGE is build/bin/vzstage, WORD_LISTS the built dictionary folder (build/content/data1/data/dic). A PART is
  1, 2        a free series, made anew;
  3 ... 9     the next eight stages of a free series' table (free.py) not made yet, each numbered into its
              series as soon as it is made (so a stopped run keeps them and resumes);
  story       every story chapter whose eight stages are not all here yet (so a stopped run resumes);
  10.C        story chapter C (1-6), made anew;
  remake N    stage N of series 1 or 2 made again from its table entry (after the word lists lost a word
              it used), and its series put back in order;
  fix S       series 1 or 2 held to the ladder's rules as ladder.tsv measures them: each stage that breaks
              its difficulty's rules is relabelled to one of its series whose rules it keeps, or made again;
  ladder      measures every listed stage not measured yet (or changed since) into ladder.tsv and prints
              a summary per series and per difficulty;
  list        stages.txt only.
stages.txt is rewritten from the stage files after every run. Each stage is made by `vzstage gen` with the
options listed below (the command lines are printed as they run), then `vzstage solve` measures how much
searching it takes; within a series or chapter the stages are numbered in order of that effort, so they rise
in difficulty. The tutorial lessons (stg1101-1108) are written by hand and only listed. The build does not run
this: its results are committed, and the same word lists give the same stages. Run it under `nice -n 19`.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

from free import RULES
from free import SERIES as FREE
from story import CHAPTERS

HERE = os.path.dirname(os.path.abspath(__file__))

TUTORIAL = [
    (1101, "ことばを作ろう"),
    (1102, "れんさ"),
    (1103, "Ｘでもどす"),
    (1104, "クリアの条件"),
    (1105, "星のマス"),
    (1106, "すべるマス"),
    (1107, "まわるマス"),
    (1108, "大きなマスと時間"),
]

# The character's lines: what the condition asks for, between a greeting and a cheer.
CONDITION_LINE = {
    1: "マスをぜんぶうめたら\\nクリアだよ",
    2: "星のマスをぜんぶ\\nうめてね",
    3: "決められた字の入った\\nことばをさがそう",
    4: "長さの決まったことばを\\n作ってね",
    5: "ある一つのことばを\\n作るのがもくひょうだよ",
    6: "一手でいくつもことばを\\n作って、れんさしよう",
}
GREETINGS = ["さあ、つぎのステージだよ！", "ことばをさがしに行こう！", "じっくり考えてみてね",
             "どこから置こうかな？", "このステージは手ごわいよ", "ピースのならびをよく見て！"]
CHEERS = ["がんばって！", "こまったらＸでもどせるよ", "落ちついていこう！", "きっとできるよ！",
          "字の向きにも気をつけて", "よくばりすぎないでね"]

# name, options of vzstage gen
SERIES1 = [
    ("はじめの一歩", "--clear 1 --width 4 --height 3 --decoys 1"),
    ("ことばの庭", "--clear 1 --width 4 --height 4 --decoys 2"),
    ("三文字さがし", "--clear 4 --width 5 --height 4 --pieces 10 --length 3m --count 3 --decoys 2"),
    ("ふたつの星", "--clear 2 --width 5 --height 4 --pieces 8 --stars 2 --decoys 2"),
    ("ひみつのことば", "--clear 5 --width 5 --height 4 --pieces 8 --decoys 2"),
    ("「い」のつくことば", "--clear 3 --object い --length 2m --count 3 --width 5 --height 5 --pieces 10 --decoys 2"),
    ("はじめてのれんさ", "--clear 6 --length 2 --count 2 --width 5 --height 5 --pieces 10 --decoys 2"),
    ("右へすべる", "--clear 1 --width 5 --height 4 --arrows 1 --arrow → --decoys 2"),
    ("くるりと回る", "--clear 1 --width 5 --height 5 --turns 1 --turn R1 --decoys 2"),
    ("大きなマス", "--clear 1 --width 5 --height 5 --jumbo 1 --decoys 2"),
    ("星とすべり台", "--clear 2 --width 6 --height 5 --pieces 12 --stars 3 --arrows 1 --arrow ↓ --decoys 3"),
    ("四文字の時間", "--clear 4 --width 6 --height 5 --pieces 12 --length 4m --count 2 --time 240 --decoys 3"),
    ("「か」がいっぱい", "--clear 3 --object か --length 2m --count 5 --width 6 --height 5 --pieces 10 --infinite 1"),
    ("ひし形の野原", "--clear 1 --width 6 --height 5 --shape diamond --decoys 3 --time 300"),
    ("左回りのことば", "--clear 5 --width 6 --height 5 --pieces 12 --turns 1 --turn L1 --decoys 3"),
    ("三つのれんさ", "--clear 6 --length 3 --count 1 --width 6 --height 6 --pieces 14 --decoys 3"),
    ("ところてん", "--clear 1 --width 5 --height 5 --shape cross --tokoroten 4 --decoys 2"),
    ("星と大きなマス", "--clear 2 --width 6 --height 6 --pieces 14 --stars 4 --jumbo 1 --decoys 3"),
    ("どうぶつとたべもの", "--clear 4 --length 雲鏡 --count 4 --width 6 --height 6 --pieces 8 --decoys 3"),
    ("すべって回って", "--clear 1 --width 6 --height 5 --arrows 1 --arrow ← --turns 1 --turn I1 --decoys 3"),
    ("「う」のつくことば", "--clear 3 --object う --length 2m --count 6 --width 6 --height 6 --pieces 12 --time 300 --decoys 3"),
    ("れんさの森", "--clear 6 --length 2 --count 4 --width 6 --height 6 --pieces 16 --decoys 3"),
]

SERIES2 = [
    ("上へのぼる", "--clear 1 --width 6 --height 6 --arrows 1 --arrow ↑ --decoys 4"),
    ("ふたつの歯車", "--clear 2 --width 7 --height 6 --pieces 12 --stars 4 --turns 2 --turn R2 --decoys 4"),
    ("星のすべり台", "--clear 2 --width 7 --height 6 --pieces 16 --stars 5 --arrows 2 --decoys 4 --time 300"),
    ("「し」の三文字", "--clear 3 --object し --length 3m --count 3 --width 7 --height 6 --pieces 16 --decoys 4"),
    ("ならんだピース", "--clear 4 --length 4m --count 3 --width 7 --height 7 --pieces 18 --decoys 4 --tokoroten 5"),
    ("かくれたことば", "--clear 5 --width 7 --height 6 --pieces 14 --decoys 5 --turns 1 --turn L2"),
    ("三れんさ", "--clear 6 --length 3 --count 2 --width 7 --height 7 --pieces 18 --decoys 4"),
    ("大きなマスふたつ", "--clear 1 --width 7 --height 6 --jumbo 2 --decoys 4 --time 240"),
    ("星の歯車", "--clear 2 --width 8 --height 6 --pieces 16 --stars 5 --turns 1 --turn R3 --jumbo 1 --decoys 5"),
    ("十字路", "--clear 1 --width 8 --height 6 --shape cross --arrows 2 --arrow → --decoys 5"),
    ("どうぶつえん", "--clear 4 --length 雲鏡 --count 6 --width 8 --height 7 --pieces 14 --infinite 1 --decoys 4"),
    ("「ん」でおわらない", "--clear 3 --object ん --length 2m --count 5 --width 8 --height 7 --pieces 20 --tokoroten 6 --decoys 4"),
    ("ひし形の迷路", "--clear 1 --width 7 --height 7 --shape diamond --turns 1 --turn L3 --decoys 5 --time 300"),
    ("四れんさ", "--clear 6 --length 4 --count 1 --width 8 --height 7 --pieces 20 --decoys 5"),
    ("おちてくることば", "--clear 5 --width 8 --height 7 --pieces 18 --arrows 1 --arrow ↓ --decoys 6 --time 240"),
    ("左回りの星", "--clear 2 --width 8 --height 7 --pieces 18 --stars 6 --turns 1 --turn L4 --decoys 6"),
    ("ところてんの歯車", "--clear 2 --width 7 --height 6 --pieces 12 --stars 4 --jumbo 1 --turns 1 --turn I2 --decoys 4 --tokoroten 6"),
    ("三文字の時間", "--clear 4 --length 3 --count 6 --width 9 --height 7 --pieces 22 --decoys 6 --time 300"),
    ("「た」のつくことば", "--clear 3 --object た --length 2m --count 9 --width 9 --height 7 --pieces 22 --decoys 6"),
    ("れんさの谷", "--clear 6 --length 3 --count 3 --width 9 --height 8 --pieces 24 --decoys 6"),
    ("星空のからくり", "--clear 2 --width 9 --height 8 --pieces 22 --stars 7 --arrows 1 --arrow ↑ --turns 1 --turn R4 --jumbo 1 --decoys 8 --time 360"),
    ("四文字の森", "--clear 4 --length 4m --count 5 --width 9 --height 8 --pieces 24 --decoys 8 --time 360"),
]


def run(command):
    print(" ".join(command), flush=True)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.strip())
    return result


def read_stage(number):
    with open(os.path.join(HERE, "stg%d.txt" % number), "rb") as f:
        return f.read().decode("cp932")


def stage_info(number):
    """The name and difficulty a stage file gives itself."""
    text = read_stage(number)
    name = re.search(r'<StageInfo [^>]*?name="([^"]*)"', text).group(1)
    difficulty = re.search(r'<StageInfo [^>]*?difficulty="([A-Z])"', text).group(1)
    return name, difficulty


def clear_type_element(number):
    return re.search(r"<ClearType [^>]*/>", read_stage(number)).group(0)


# The solver's limit, in seconds, when the generator measures a stage. The positions searched do not depend on
# the clock; the wide limit only keeps a run on a loaded machine from stopping (the stages-solve test holds
# every stage to a minute on a quiet one).
MEASURE_LIMIT = "600"


def solver_effort(vzstage, words, stage_file):
    solved = run([vzstage, "solve", stage_file, "--dic", words, "--limit", MEASURE_LIMIT])
    print("    solver:", solved.stdout.splitlines()[0], flush=True)
    return int(re.search(r"(\d+) positions searched", solved.stdout).group(1))


def drops_of(moves_file):
    with open(moves_file) as f:
        return sum(1 for line in f if line.startswith("place"))


def renumber(work, old, new, difficulty, seconds_per_drop=None):
    """Moves a made stage to its place under its final number and difficulty, with its time limit."""
    with open(os.path.join(work, "stg%d.txt" % old), "rb") as f:
        text = f.read()
    text = text.replace(b'<StageInfo number="%d"' % old, b'<StageInfo number="%d"' % new, 1)
    text = re.sub(rb'difficulty="[A-Z]"', b'difficulty="%s"' % difficulty.encode(), text, count=1)
    if seconds_per_drop:
        # Whole half-minutes, never less than the given seconds for each drop of the solution.
        drops = drops_of(os.path.join(work, "stg%d.moves" % old))
        seconds = -(-drops * seconds_per_drop // 30) * 30
        text = re.sub(rb'(difficulty="[A-Z]")', rb'\1 time="%d"' % seconds, text, count=1)
    with open(os.path.join(HERE, "stg%d.txt" % new), "wb") as f:
        f.write(text)
    with open(os.path.join(work, "stg%d.moves" % old)) as f:
        moves = f.read()
    with open(os.path.join(HERE, "stg%d.moves" % new), "w") as f:
        f.write(moves.replace("# stage %d:" % old, "# stage %d:" % new, 1))


def gen_command(vzstage, words, work, number, name, difficulty, seed, serifs, faces, options):
    return ([vzstage, "gen", "--dic", words, "--out", work, "--number", str(number), "--name", name,
             "--difficulty", difficulty, "--seed", str(seed), "--serif1", serifs[0], "--serif2", serifs[1],
             "--serif3", serifs[2], "--faces", faces] + options.split())


def free_serifs(series, i, options):
    kind = int(re.search(r"--clear (\d)", options).group(1))
    serifs = [GREETINGS[(i + series) % len(GREETINGS)], CONDITION_LINE[kind], CHEERS[(i * 5 + series) % len(CHEERS)]]
    faces = "%d,%d,%d" % ((0, 9, 2, 12, 14, 5)[i % 6], (2, 4, 13)[i % 3], (9, 5, 1, 0)[i % 4])
    return serifs, faces


def generate_series(vzstage, words, series, table, work, difficulties):
    made = []
    for i, (name, options) in enumerate(table):
        number = 100 * series + 50 + i  # provisional, until the order is known
        serifs, faces = free_serifs(series, i, options)
        result = run(gen_command(vzstage, words, work, number, name, difficulties[0], 1000 * series + 10 * i + 1,
                                 serifs, faces, options))
        print("   ", result.stderr.strip(), flush=True)
        effort = solver_effort(vzstage, words, os.path.join(work, "stg%d.txt" % number))
        made.append((effort, i, number))
    made.sort()
    for rank, (effort, i, number) in enumerate(made):
        difficulty = difficulties[min(len(difficulties) - 1, rank * len(difficulties) // len(made))]
        renumber(work, number, 100 * series + rank, difficulty)


def series_numbers(series):
    """The stages of a free series that are here, in order."""
    numbers = []
    while os.path.exists(os.path.join(HERE, "stg%d.txt" % (100 * series + len(numbers)))):
        numbers.append(100 * series + len(numbers))
    return numbers


EFFORT = {}  # solver effort by stage name, measured once a run


def effort_of(vzstage, words, name, stage_file):
    if name not in EFFORT:
        EFFORT[name] = solver_effort(vzstage, words, stage_file)
    return EFFORT[name]


def rule_options(difficulty):
    """What `vzstage gen` must check for a stage to keep the ladder's rules at its difficulty."""
    rule = RULES[difficulty]
    extra = " --tries 200 --random-max %d --min-effort %d" % (rule["random_max"], rule["min_effort"])
    return extra + (" --greedy %s" % rule["greedy"] if rule["greedy"] else "")


def make_stage(vzstage, words, series, i, name, difficulty, options, work, provisional):
    """Entry I of a series' table made under a provisional number; a few seeds are tried before giving up."""
    serifs, faces = free_serifs(series, i, options)
    for attempt in range(2):
        seed = 1000 * series + 10 * i + 1 + 100000 * attempt
        try:
            result = run(gen_command(vzstage, words, work, provisional, name, difficulty, seed, serifs, faces,
                                     options + rule_options(difficulty)))
        except RuntimeError as e:
            print("   ", e, flush=True)
            continue
        print("   ", result.stderr.strip(), flush=True)
        return True
    return False


def order_series(vzstage, words, series, work, new=()):
    """Numbers a free series by difficulty, then by the solver's effort within it, with the stages NEW
    (provisional numbers in the work folder) among them."""
    made = []
    for n in series_numbers(series):
        copy_as(n, n + 5000, work)
        made.append(n + 5000)
    made += list(new)
    keyed = []
    for n in made:
        with open(os.path.join(work, "stg%d.txt" % n), "rb") as f:
            text = f.read().decode("cp932")
        name = re.search(r'<StageInfo [^>]*?name="([^"]*)"', text).group(1)
        difficulty = re.search(r'<StageInfo [^>]*?difficulty="([A-Z])"', text).group(1)
        effort = effort_of(vzstage, words, name, os.path.join(work, "stg%d.txt" % n))
        keyed.append(("ENHLX".index(difficulty), effort, name, n, difficulty))
    keyed.sort()
    for position, (_, _, _, n, difficulty) in enumerate(keyed):
        renumber(work, n, 100 * series + position, difficulty)


# Entries that gave no stage in this run: a later part of the same run goes on with the next entries rather
# than trying the same seeds again.
GAVE_NO_STAGE = set()


def grow_series(vzstage, words, series, work, count=8):
    """The next COUNT entries of a free series' table that are not made yet, each put in its place as soon
    as it is made, so that a stopped run keeps what it made and resumes with the next."""
    have = {stage_info(n)[0] for n in series_numbers(series)}
    table = FREE[series]["stages"]
    todo = [(i, entry) for i, entry in enumerate(table) if entry[0] not in have | GAVE_NO_STAGE][:count]
    for i, (name, difficulty, options) in todo:
        provisional = 100 * series + 50 + i % 40
        if make_stage(vzstage, words, series, i, name, difficulty, options, work, provisional):
            order_series(vzstage, words, series, work, [provisional])
            write_list()
        else:
            GAVE_NO_STAGE.add(name)
            print("    no stage for %r; its options need a change" % name, flush=True)


def chapter_numbers(chapter):
    return [1000 + 10 * chapter + i for i in range(1, 9)]


def story_serifs(chapter, i, options):
    voice = CHAPTERS[chapter - 1]["voice"]
    kind = int(re.search(r"--clear (\d)", options).group(1))
    serifs = [voice["greet"][i % len(voice["greet"])], voice["clear"][kind], voice["cheer"][i % len(voice["cheer"])]]
    faces = "%d,%d,%d" % ((0, 1, 2, 0)[i % 4], (2, 4)[i % 2], (1, 0, 7)[i % 3])
    return serifs, faces


def generate_chapter(vzstage, words, chapter, work):
    """Chapter C: its eight stages, numbered 10C1-10C8 in rising solver effort, with rising difficulty."""
    plan = CHAPTERS[chapter - 1]
    made = []
    for i, (name, options) in enumerate(plan["stages"]):
        number = 900 + i  # provisional
        serifs, faces = story_serifs(chapter, i, options)
        # Measured as the ladder measures: 200 random plays, and the greedy player where the difficulty asks.
        extra = " --tries 200"
        extra += " --random-max %d" % plan["random_max"] if plan["random_max"] is not None else ""
        extra += " --greedy %s" % plan["greedy"] if plan["greedy"] else ""
        result = run(gen_command(vzstage, words, work, number, name, plan["difficulties"][0],
                                 10000 * chapter + 100 * i + 1, serifs, faces, options + extra))
        print("   ", result.stderr.strip(), flush=True)
        effort = solver_effort(vzstage, words, os.path.join(work, "stg%d.txt" % number))
        made.append((effort, i, number))
    made.sort()
    difficulties = plan["difficulties"]
    for rank, (effort, i, number) in enumerate(made):
        difficulty = difficulties[rank * len(difficulties) // len(made)]
        renumber(work, number, chapter_numbers(chapter)[rank], difficulty, plan["seconds_per_drop"])


def remake(vzstage, words, number, work, difficulty=None):
    """Stage N again, from the table entry of its name, at the first seed from its own that gives a stage
    keeping the ladder's rules at its difficulty (or DIFFICULTY); then its series is put back in order."""
    name, labelled = stage_info(number)
    difficulty = difficulty or labelled
    series = number // 100
    table = SERIES1 if series == 1 else SERIES2 if series == 2 else None
    if table is None:
        sys.exit("remake: only the free series 1 and 2 are remade in place; make a story chapter anew, or "
                 "delete a stage of series 3-9 and run its series again")
    i = [n for n, _ in table].index(name)
    serifs, faces = free_serifs(series, i, table[i][1])
    for attempt in range(3):
        seed = 1000 * series + 10 * i + 1 + 1000 * (attempt + 1)
        try:
            result = run(gen_command(vzstage, words, work, 900, name, difficulty, seed, serifs, faces,
                                     table[i][1] + rule_options(difficulty)))
        except RuntimeError as e:
            print("   ", e, flush=True)
            continue
        print("   ", result.stderr.strip(), flush=True)
        EFFORT.pop(name, None)
        renumber(work, 900, number, difficulty)
        return True
    print("    remake: no seed gave stage %d again" % number, flush=True)
    return False


def read_ladder():
    rows = {}
    if os.path.exists(LADDER):
        with open(LADDER) as f:
            for line in f.read().splitlines()[1:]:
                row = dict(zip(LADDER_COLUMNS, line.split("\t")))
                rows[int(row["stage"])] = row
    return rows


def keeps_rules(row, difficulty):
    rule = RULES[difficulty]
    if 100 * int(row["random"]) > rule["random_max"] * int(row["tries"]):
        return False
    return rule["greedy"] is None or row["greedy"] == ("yes" if rule["greedy"] == "clears" else "no")


def relabel(number, difficulty):
    text = read_stage(number)
    text = re.sub(r'(<StageInfo [^>]*?difficulty=")[A-Z]"', lambda m: m.group(1) + difficulty + '"', text,
                  count=1)
    with open(os.path.join(HERE, "stg%d.txt" % number), "wb") as f:
        f.write(text.encode("cp932"))


def fix_series(vzstage, words, series, work):
    """Series 1 or 2 held to the ladder's rules, as measured in ladder.tsv: a stage that breaks its
    difficulty's rules takes another difficulty of its series whose rules it keeps, or is made again; then
    the series is numbered by difficulty and effort."""
    rows = read_ladder()
    allowed = {1: ["E"], 2: ["N", "H"]}[series]
    for number in series_numbers(series):
        row = rows.get(number)
        if row is None or row["crc32"] != crc_of(number):
            print("    stage %d is not measured; run the ladder part first" % number, flush=True)
            continue
        difficulty = stage_info(number)[1]
        if keeps_rules(row, difficulty):
            continue
        fitting = [d for d in allowed if keeps_rules(row, d)]
        if fitting:
            print("    stage %d: %s -> %s" % (number, difficulty, fitting[-1]), flush=True)
            relabel(number, fitting[-1])
        else:
            remake(vzstage, words, number, work, difficulty if difficulty in allowed else allowed[0])
    order_series(vzstage, words, series, work)


def copy_as(number, other, work):
    """Stage N copied into the work folder as stage M, as if it had just been made under that number."""
    with open(os.path.join(HERE, "stg%d.txt" % number), "rb") as f:
        text = f.read().replace(b'<StageInfo number="%d"' % number, b'<StageInfo number="%d"' % other, 1)
    with open(os.path.join(work, "stg%d.txt" % other), "wb") as f:
        f.write(text)
    with open(os.path.join(HERE, "stg%d.moves" % number)) as f:
        moves = f.read().replace("# stage %d:" % number, "# stage %d:" % other, 1)
    with open(os.path.join(work, "stg%d.moves" % other), "w") as f:
        f.write(moves)


def stage_entry(number, name, difficulty, chara, music, memo=None):
    # The list's loader turns each backslash-n of a memo into a line break.
    memo_element = '\n    <Memo serif="%s" />' % memo.replace("\n", "\\n") if memo is not None else ""
    return ('  <Stage number="%d" name="%s" difficulty="%s" chara="%d" music="%d">\n    %s%s\n  </Stage>\n'
            % (number, name, difficulty, chara, music, clear_type_element(number), memo_element))


def story_memo(chapter, rank, name):
    plan = CHAPTERS[chapter - 1]
    if "memos_by_rank" in plan:  # the chapter's partner changes halfway, so the line follows the order
        return plan["memos_by_rank"][rank]
    if rank == 0:
        return plan["intro"]
    return plan["memos"][name]


def give_fair_time(number):
    """A timed stage leaves a person 10 s for each drop of its solution at EASY and NORMAL, 6 s above."""
    text = read_stage(number)
    time = re.search(r'<StageInfo [^>]*?time="(\d+)"', text)
    if not time:
        return
    per_drop = 10 if stage_info(number)[1] in "EN" else 6
    seconds = -(-drops_of(os.path.join(HERE, "stg%d.moves" % number)) * per_drop // 30) * 30
    if int(time.group(1)) < seconds:
        text = text[:time.start(1)] + str(seconds) + text[time.end(1):]
        with open(os.path.join(HERE, "stg%d.txt" % number), "wb") as f:
            f.write(text.encode("cp932"))


def name_by_place(chapter):
    """In a chapter whose names tell a way up (the tower), each place keeps its name whichever stage is there."""
    names = CHAPTERS[chapter - 1].get("names_by_rank")
    for rank, number in enumerate(chapter_numbers(chapter)):
        if names and os.path.exists(os.path.join(HERE, "stg%d.txt" % number)):
            text = read_stage(number)
            renamed = re.sub(r'(<StageInfo [^>]*?name=")[^"]*"', lambda m: m.group(1) + names[rank] + '"', text,
                             count=1)
            if renamed != text:
                with open(os.path.join(HERE, "stg%d.txt" % number), "wb") as f:
                    f.write(renamed.encode("cp932"))


def write_list():
    """stages.txt from the stage files here: series 1 and 2, the story chapters made so far, the tutorial."""
    for name in os.listdir(HERE):
        if re.fullmatch(r"stg\d+\.txt", name) and os.path.exists(os.path.join(HERE, name[:-3] + "moves")):
            give_fair_time(int(name[3:-4]))
    for chapter in range(1, 7):
        name_by_place(chapter)
    text = '<?xml version="1.0" encoding="Shift_JIS"?>\n<StageList>\n'
    for series in range(1, 10):
        musics = (0,) if series == 1 else (0, 5, 7, 9, 11, 13) if series == 2 else FREE[series]["music"]
        for position, number in enumerate(series_numbers(series)):
            name, difficulty = stage_info(number)
            # Series 8 shows a different friend of its sheet with every stage.
            chara = 83 + position if series == 8 else (number % 100) // 10
            text += stage_entry(number, name, difficulty, chara, musics[position % len(musics)])
    for chapter in range(1, 7):
        for rank, number in enumerate(chapter_numbers(chapter)):
            if os.path.exists(os.path.join(HERE, "stg%d.txt" % number)):
                name, difficulty = stage_info(number)
                text += stage_entry(number, name, difficulty, chapter, 0, story_memo(chapter, rank, name))
    for number, name in TUTORIAL:
        text += stage_entry(number, name, "E", 0, 3)
    text += "</StageList>\n"
    with open(os.path.join(HERE, "stages.txt"), "wb") as f:
        f.write(text.encode("cp932"))


LADDER = os.path.join(HERE, "ladder.tsv")
LADDER_COLUMNS = ["stage", "series", "difficulty", "drops", "positions", "random", "tries", "greedy", "crc32"]


def listed_stages():
    with open(os.path.join(HERE, "stages.txt"), "rb") as f:
        text = f.read().decode("cp932")
    return [(int(n), d) for n, d in re.findall(r'<Stage number="(\d+)" name="[^"]*" difficulty="([A-Z])"', text)]


# Measures by puzzle, kept between runs outside the tree, so that a stage renumbered or relabelled is not
# measured again.
MEASURE_CACHE = os.environ.get("VZ_MEASURE_CACHE", os.path.join(tempfile.gettempdir(), "vz-measures.tsv"))


def puzzle_key(number):
    """The crc32 of what the measures depend on: the stage file without its number, difficulty and time
    limit, and the moves of its solution."""
    text = re.sub(r"<StageInfo [^>]*>", lambda m: re.sub(r' (number|difficulty|time)="[^"]*"', "", m.group(0)),
                  read_stage(number), count=1)
    with open(os.path.join(HERE, "stg%d.moves" % number)) as f:
        moves = "".join(line for line in f if not line.startswith("#"))
    return "%08x" % zlib.crc32((text + moves).encode("utf-8"))


def crc_of(number):
    with open(os.path.join(HERE, "stg%d.txt" % number), "rb") as f:
        return "%08x" % zlib.crc32(f.read())


def ladder(vzstage, words):
    """ladder.tsv: how hard each listed stage measures. Rows of unchanged stages are kept, so it resumes."""
    rows = {}
    if os.path.exists(LADDER):
        with open(LADDER) as f:
            for line in f.read().splitlines()[1:]:
                row = dict(zip(LADDER_COLUMNS, line.split("\t")))
                rows[int(row["stage"])] = row
    stages = listed_stages()
    cache = {}
    if os.path.exists(MEASURE_CACHE):
        with open(MEASURE_CACHE) as f:
            for line in f.read().splitlines():
                cells = line.split("\t")
                cache[cells[0]] = cells[1:]
    for number, difficulty in stages:
        crc = crc_of(number)
        if number in rows and rows[number]["crc32"] == crc and rows[number]["difficulty"] == difficulty:
            continue
        base = os.path.join(HERE, "stg%d" % number)
        key = puzzle_key(number)
        if key in cache:  # the same puzzle under another number or label measures the same
            drops, positions, clears, tries, greedy = cache[key]
        else:
            measured = run([vzstage, "measure", base + ".txt", "--dic", words, "--solution", base + ".moves",
                            "--limit", MEASURE_LIMIT])
            drops, positions, clears, tries, greedy = measured.stdout.split()
            cache[key] = [drops, positions, clears, tries, greedy]
            with open(MEASURE_CACHE, "a") as f:
                f.write("\t".join([key] + cache[key]) + "\n")
        rows[number] = dict(zip(LADDER_COLUMNS, [str(number), str(number // 100), difficulty, drops, positions,
                                                 clears, tries, greedy, crc]))
        write_ladder(rows, stages)
    write_ladder(rows, stages)
    summary(rows, stages)


def write_ladder(rows, stages):
    with open(LADDER, "w") as f:
        f.write("\t".join(LADDER_COLUMNS) + "\n")
        for number, _ in stages:
            if number in rows:
                f.write("\t".join(rows[number][c] for c in LADDER_COLUMNS) + "\n")


def summary(rows, stages):
    def median(values):
        values = sorted(values)
        return values[len(values) // 2] if values else 0

    groups = {}
    for number, difficulty in stages:
        row = rows[number]
        series = number // 100
        for key in ("series %d" % series, "difficulty %s" % difficulty):
            groups.setdefault(key, []).append(row)
    print("group\tcount\tmedian drops\tmedian positions\trandom clears\tgreedy clears")
    for key in sorted(groups, key=lambda k: (k.split()[0], int(k.split()[1]) if k.split()[1].isdigit() else
                                              "ENHLX".index(k.split()[1]))):
        group = groups[key]
        rate = sum(int(r["random"]) for r in group) / max(1, sum(int(r["tries"]) for r in group))
        print("%s\t%d\t%d\t%d\t%.1f %%\t%d" % (key, len(group), median(int(r["drops"]) for r in group),
                                             median(int(r["positions"]) for r in group), 100 * rate,
                                             sum(r["greedy"] == "yes" for r in group)))


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: generate.py VZSTAGE WORD_LISTS PART... (PART: 1-9, story, 10.C, remake N, fix S, ladder, list)")
    vzstage, words, parts = sys.argv[1], sys.argv[2], sys.argv[3:]
    work = tempfile.mkdtemp()
    try:
        while parts:
            part = parts.pop(0)
            if part == "1":
                generate_series(vzstage, words, 1, SERIES1, work, ["E"])
            elif part == "2":
                generate_series(vzstage, words, 2, SERIES2, work, ["N", "H"])
            elif re.fullmatch(r"[3-9]", part):
                grow_series(vzstage, words, int(part), work)
            elif part == "story":
                for chapter in range(1, 7):
                    if not all(os.path.exists(os.path.join(HERE, "stg%d.moves" % n))
                               for n in chapter_numbers(chapter)):
                        generate_chapter(vzstage, words, chapter, work)
                        write_list()
            elif re.fullmatch(r"10\.[1-6]", part):
                generate_chapter(vzstage, words, int(part[3]), work)
            elif part == "remake" and parts and parts[0].isdigit():
                number = int(parts.pop(0))
                if remake(vzstage, words, number, work):
                    order_series(vzstage, words, number // 100, work)
            elif part == "fix" and parts and parts[0] in ("1", "2"):
                fix_series(vzstage, words, int(parts.pop(0)), work)
            elif part == "ladder":
                ladder(vzstage, words)
                continue
            elif part != "list":
                sys.exit("generate.py: unknown part %r (1-9, story, 10.C, remake N, fix S, ladder, list)" % part)
            write_list()
    except RuntimeError as e:
        sys.exit("generate.py: " + str(e))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
