#!/usr/bin/env python3
"""Turns a stage's solution (the 'place <hand> <x> <y>' and 'undo' lines of vzstage) into the key presses that
play it in the game, for a harness key script.

usage: moves-to-keys.py STAGE_FILE MOVES_FILE FIRST_FRAME
Prints '<frame> press <key>' lines from FIRST_FRAME (the first frame of play) and, last, '# done <frame>': the
first frame after the last placement has been shown."""
import re
import sys

KEY_GAP = 4        # frames from one press to the next (a press is down for one frame)
SHOW_FRAMES = 420  # what a placement may take to show: words one per 60 frames, then a slide or turn


def read_hands(stage_text):
    info = re.search(r'<StageInfo\b[^>]*>', stage_text)
    count = re.search(r'\bnhands="(\d+)"', info.group(0)) if info else None
    if not count:
        raise ValueError('the stage file gives no number of pieces')
    count = int(count.group(1))
    hands = re.search(r'<Hands\b([^>]*)>', stage_text)
    tokoroten = 0
    if hands:
        t = re.search(r'\btokoroten="(\d*)"', hands.group(1))
        tokoroten = int(t.group(1)) if t and t.group(1) else 0
    infinite = set()
    for hand in re.finditer(r'<Hand\b([^>]*)>', stage_text):
        attrs = hand.group(1)
        n = re.search(r'\bn="(\d+)"', attrs)
        if n and re.search(r'\binfinite="true"', attrs):
            infinite.add(int(n.group(1)))
    return count, tokoroten, infinite


class Selector:
    """The piece list's cursor as the game moves it."""

    def __init__(self, count, tokoroten):
        self.pieces = list(range(count))
        self.t = tokoroten
        self.index = self.row = self.scroll = 0

    def move(self, dy):
        a = len(self.pieces)
        last, max_row = a - 1, min(7, a - 1)
        if (self.row == 0 and dy < 0) or (self.row == max_row and dy > 0):
            if not ((self.index == 0 and dy < 0) or (self.index == last and dy > 0)) and self.t == 0:
                self.scroll -= dy
        elif self.t == 0 or (self.row > 0 and dy < 0) or (self.row < self.t - 1 and dy > 0):
            self.row += dy
        if (self.index == 0 and dy < 0) or (self.index == last and dy > 0):
            return
        if self.t != 0 and not ((self.index > 0 and dy < 0) or (self.index < self.t - 1 and dy > 0)):
            return
        self.index += dy

    def settle(self):
        a = len(self.pieces)
        last = a - 1
        if a == 0:
            return
        if self.index < 0:
            self.index = self.row = self.scroll = 0
        elif self.index > last:
            self.index = last
            self.row, self.scroll = (7, 8 - a) if last > 7 else (last, 0)
        while last > 7 and self.scroll < 8 - a:
            self.index -= 1
            self.scroll += 1


def main():
    if len(sys.argv) == 2 and sys.argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    if len(sys.argv) != 4:
        print('moves-to-keys: STAGE_FILE MOVES_FILE FIRST_FRAME are needed (see --help)', file=sys.stderr)
        return 2
    try:
        stage_text = open(sys.argv[1], encoding='cp932').read()
        moves = [line.split() for line in open(sys.argv[2], encoding='utf-8')
                 if line.strip() and not line.lstrip().startswith('#')]
        frame = int(sys.argv[3])
        count, tokoroten, infinite = read_hands(stage_text)
    except (OSError, ValueError) as error:
        print(f'moves-to-keys: {error}', file=sys.stderr)
        return 1
    selector = Selector(count, tokoroten)
    cursor = [0, 0]
    placed = []

    def press(key):
        nonlocal frame
        print(f'{frame} press {key}')
        frame += KEY_GAP

    for move in moves:
        if move[0] == 'undo':
            press('x')
            frame += SHOW_FRAMES
            if placed:
                hand = placed.pop()
                if hand not in infinite:
                    selector.pieces.append(hand)
                    selector.pieces.sort()
            continue
        if move[0] != 'place' or len(move) != 4:
            print(f'moves-to-keys: cannot read {" ".join(move)}', file=sys.stderr)
            return 1
        hand, x, y = (int(v) for v in move[1:])
        if hand not in selector.pieces:
            print(f'moves-to-keys: piece {hand} is not in the list', file=sys.stderr)
            return 1
        target = selector.pieces.index(hand)
        while selector.index != target:
            dy = 1 if target > selector.index else -1
            before = selector.index
            press('down' if dy > 0 else 'up')
            selector.move(dy)
            if selector.index == before:
                print(f'moves-to-keys: piece {hand} cannot be reached', file=sys.stderr)
                return 1
        press('z')
        for axis, plus, minus, goal in ((0, 'right', 'left', x), (1, 'down', 'up', y)):
            while cursor[axis] != goal:
                press(plus if goal > cursor[axis] else minus)
                cursor[axis] += 1 if goal > cursor[axis] else -1
        press('z')
        frame += SHOW_FRAMES
        placed.append(hand)
        if hand not in infinite:
            selector.pieces.remove(hand)
        selector.settle()
    print(f'# done {frame}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
