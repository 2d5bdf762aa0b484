#!/usr/bin/env python3
"""Generates the free-mode stages of series 1 and 2 and writes stages.txt.

    content/stages/generate.py VZSTAGE WORD_LISTS

VZSTAGE is build/bin/vzstage, WORD_LISTS the built dictionary folder (build/content/data1/data/dic). Each stage
is made by `vzstage gen` with the options listed below (the command lines are printed as they run), then
`vzstage solve` measures how much searching it takes; within a series the stages are numbered in order of that
effort, so they rise in difficulty. The tutorial lessons (stg1101-1108) are written by hand and only listed.
The build does not run this: its results are committed, and the same word lists give the same stages.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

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
    ("ふたつの歯車", "--clear 1 --width 7 --height 6 --turns 2 --turn R2 --decoys 4"),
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
    ("ところてんの歯車", "--clear 1 --width 8 --height 7 --jumbo 2 --turns 1 --turn I2 --decoys 6 --tokoroten 6"),
    ("三文字の時間", "--clear 4 --length 3 --count 6 --width 9 --height 7 --pieces 22 --decoys 6 --time 300"),
    ("左へすべる", "--clear 1 --width 9 --height 7 --arrows 2 --arrow ← --decoys 6 --infinite 1"),
    ("「た」のつくことば", "--clear 3 --object た --length 2m --count 5 --width 9 --height 7 --pieces 22 --decoys 6"),
    ("れんさの谷", "--clear 6 --length 3 --count 3 --width 9 --height 8 --pieces 24 --decoys 6"),
    ("星空のからくり", "--clear 2 --width 9 --height 8 --pieces 22 --stars 7 --arrows 1 --arrow ↑ --turns 1 --turn R4 --jumbo 1 --decoys 8 --time 360"),
    ("長い道", "--clear 1 --width 9 --height 8 --decoys 8 --tokoroten 8 --turns 1 --turn R1"),
    ("四文字の森", "--clear 4 --length 4m --count 5 --width 9 --height 8 --pieces 24 --decoys 8 --time 360"),
]


def run(command):
    print(" ".join(command), flush=True)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(result.stderr.strip())
    return result


def clear_type_element(stage_file):
    with open(stage_file, "rb") as f:
        text = f.read()
    match = re.search(rb"<ClearType [^>]*/>", text)
    return match.group(0).decode("cp932")


def renumber(work, old, new, difficulty):
    with open(os.path.join(work, "stg%d.txt" % old), "rb") as f:
        text = f.read()
    text = text.replace(b'<StageInfo number="%d"' % old, b'<StageInfo number="%d"' % new, 1)
    text = re.sub(rb'difficulty="[A-Z]"', b'difficulty="%s"' % difficulty.encode(), text, count=1)
    with open(os.path.join(HERE, "stg%d.txt" % new), "wb") as f:
        f.write(text)
    with open(os.path.join(work, "stg%d.moves" % old)) as f:
        moves = f.read()
    with open(os.path.join(HERE, "stg%d.moves" % new), "w") as f:
        f.write(moves.replace("# stage %d:" % old, "# stage %d:" % new, 1))


def generate_series(vzstage, words, series, table, work, difficulties):
    made = []
    for i, (name, options) in enumerate(table):
        number = 100 * series + 50 + i  # provisional, until the order is known
        kind = int(re.search(r"--clear (\d)", options).group(1))
        serifs = [GREETINGS[(i + series) % len(GREETINGS)], CONDITION_LINE[kind], CHEERS[(i * 5 + series) % len(CHEERS)]]
        faces = "%d,%d,%d" % ((0, 9, 2, 12, 14, 5)[i % 6], (2, 4, 13)[i % 3], (9, 5, 1, 0)[i % 4])
        command = [vzstage, "gen", "--dic", words, "--out", work, "--number", str(number), "--name", name,
                   "--difficulty", difficulties[0], "--seed", str(1000 * series + 10 * i + 1),
                   "--serif1", serifs[0], "--serif2", serifs[1], "--serif3", serifs[2], "--faces", faces]
        command += options.split()
        result = run(command)
        print("   ", result.stderr.strip(), flush=True)
        solved = run([vzstage, "solve", os.path.join(work, "stg%d.txt" % number), "--dic", words, "--limit", "60"])
        effort = int(re.search(r"(\d+) positions searched", solved.stdout).group(1))
        print("    solver:", solved.stdout.splitlines()[0], flush=True)
        made.append((effort, i, number, name))
    made.sort()
    listed = []
    for rank, (effort, i, number, name) in enumerate(made):
        final = 100 * series + rank
        difficulty = difficulties[min(len(difficulties) - 1, rank * len(difficulties) // len(made))]
        renumber(work, number, final, difficulty)
        listed.append((final, name, difficulty))
    return listed


def stage_entry(number, name, difficulty, chara, music):
    clear = clear_type_element(os.path.join(HERE, "stg%d.txt" % number))
    return ('  <Stage number="%d" name="%s" difficulty="%s" chara="%d" music="%d">\n    %s\n  </Stage>\n'
            % (number, name, difficulty, chara, music, clear))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate.py VZSTAGE WORD_LISTS")
    vzstage, words = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    try:
        series1 = generate_series(vzstage, words, 1, SERIES1, work, ["E"])
        series2 = generate_series(vzstage, words, 2, SERIES2, work, ["N", "H"])
    finally:
        shutil.rmtree(work)
    text = '<?xml version="1.0" encoding="Shift_JIS"?>\n<StageList>\n'
    for number, name, difficulty in series1:
        text += stage_entry(number, name, difficulty, (number % 100) // 10, 0)
    for number, name, difficulty in series2:
        text += stage_entry(number, name, difficulty, (number % 100) // 10, (0, 5, 7, 9, 11, 13)[number % 6])
    for number, name in TUTORIAL:
        text += stage_entry(number, name, "E", 0, 3)
    text += "</StageList>\n"
    with open(os.path.join(HERE, "stages.txt"), "wb") as f:
        f.write(text.encode("cp932"))


if __name__ == "__main__":
    main()
