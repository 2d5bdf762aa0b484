#!/usr/bin/env python3
"""Rewrites an allocation log (VZ_ALLOCATION_LOG) into the form the repository keeps.

usage: compact-allocations.py LOG OUT

LOG holds records of two 64-bit little-endian words: (pointer, size) for an allocation, (pointer, 0) for a
release. OUT gets the same records in the same order with every pointer replaced by a small number (the
lowest one not naming a live block), and without releases of blocks the log never saw allocated. A replay
reads both the same way; the small numbers make the file compress to a fraction and take the machine's
addresses out of it, so that two recordings of the same run are the same bytes.
"""
import heapq
import struct
import sys

RECORD = struct.Struct("<QQ")


def fail(message):
    print(f"compact-allocations.py: {message}", file=sys.stderr)
    sys.exit(2)


def compact(data):
    if len(data) % RECORD.size:
        fail(f"{len(data)} bytes is not a whole number of {RECORD.size}-byte records")
    live = {}  # pointer -> number
    free_numbers = []  # released numbers, handed out again lowest first
    next_number = 1
    out = bytearray()
    for pointer, size in RECORD.iter_unpack(data):
        if size:
            if pointer in live:  # allocated twice without a release between: the log is not one run
                fail(f"pointer {pointer:#x} allocated again while live")
            if free_numbers:
                number = heapq.heappop(free_numbers)
            else:
                number = next_number
                next_number += 1
            live[pointer] = number
            out += RECORD.pack(number, size)
        elif pointer in live:
            number = live.pop(pointer)
            heapq.heappush(free_numbers, number)
            out += RECORD.pack(number, 0)
    return bytes(out)


def main(argv):
    if len(argv) >= 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) != 3:
        fail("expected LOG and OUT (see --help)")
    try:
        with open(argv[1], "rb") as stream:
            data = stream.read()
    except OSError as error:
        fail(f"{argv[1]}: {error.strerror}")
    out = compact(data)
    try:
        with open(argv[2], "wb") as stream:
            stream.write(out)
    except OSError as error:
        fail(f"{argv[2]}: {error.strerror}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
