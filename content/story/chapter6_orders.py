#!/usr/bin/env python3
"""Every order in which chapter 6 can be cleared, and what the player meets on the way.

    content/story/chapter6_orders.py [--full]

The chapter screen opens slots 0-3 first; scene 7 plays when three of them are cleared, and opens slots 5-8;
scene 8 and the first clear illustration follow the sixth clear, the second illustration the eighth (when the
other chapters are cleared too). A memo is read whenever its card can be selected. The script walks every
order, checks what the script's words must hold in every one of them (the four cards of ろくべ never show
before he is met; scene 8 always leaves two boards, at least two of them his), and prints, per phase, the
memos a player can read there: before scene 7, between 7 and 8, and after 8. --full lists the orders one by
one. Exit status 1 when a check fails.
"""
import itertools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stages"))
from story import CHAPTERS  # noqa: E402

SLOTS = [0, 1, 2, 3, 5, 6, 7, 8]  # the eight stages of the chapter, 1061-1068, in list order
LOWER = SLOTS[:4]
PHASES = ["before scene 7", "after scene 7, before scene 8", "after scene 8"]


def orders():
    """Every clear order the chapter screen allows: the first three clears from the lower slots."""
    for first in itertools.permutations(LOWER, 3):
        rest = [s for s in SLOTS if s not in first]
        for tail in itertools.permutations(rest):
            yield list(first) + list(tail)


def walk(order):
    """The events of one order: (phase, event) with the selectable cards at each step."""
    events = []
    cleared = []
    phase = 0
    for slot in order:
        selectable = SLOTS if len(cleared) >= 3 else LOWER  # cleared cards show their memo too
        events.append((phase, "reads", tuple(selectable)))
        if slot not in selectable or slot in cleared:
            raise AssertionError("order %s clears locked slot %d" % (order, slot))
        cleared.append(slot)
        events.append((phase, "clears", slot))
        if len(cleared) == 3:
            phase = 1
            events.append((phase, "scene 7", tuple(cleared)))
        if len(cleared) == 6:
            phase = 2
            events.append((phase, "scene 8 + illustration 1", tuple(cleared)))
    events.append((phase, "illustration 2", tuple(cleared)))
    return events


def main():
    memos = CHAPTERS[5]["memos_by_rank"]
    names = CHAPTERS[5]["names_by_rank"]
    seen = {p: set() for p in range(3)}
    failures = []
    count = 0
    upper_at_ending = set()
    for order in orders():
        count += 1
        events = walk(order)
        for phase, kind, what in events:
            if kind == "reads":
                seen[phase].update(what)
            if kind == "scene 8 + illustration 1":
                upper = sum(1 for s in what if s not in LOWER)
                upper_at_ending.add(upper)
                if len(what) != 6 or upper < 2:
                    failures.append("%s: the ending comes after %s" % (order, what))
        if "--full" in sys.argv:
            print(" ".join(str(s) for s in order), "|",
                  "; ".join("%s %s" % (k, w) for p, k, w in events if k != "reads"))
    for slot in SLOTS[4:]:
        if slot in seen[0]:
            failures.append("ろくべ's card on slot %d can be read before he is met" % slot)
    print("%d clear orders; ろくべ's boards cleared when the ending plays: %s" % (count, sorted(upper_at_ending)))
    for phase in range(3):
        print("\n== %s: the cards a player can read" % PHASES[phase])
        for slot in SLOTS:
            if slot in seen[phase]:
                rank = SLOTS.index(slot)
                print("  slot %d %-10s %s" % (slot, names[rank], memos[rank].replace("\n", "")))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
