#!/bin/sh
# The recording kept for the allocator benchmark: the compacting tool on a small log (pointers reused after
# release, a release the log never saw allocated, a block still live at the end), its errors, the recording
# script's errors, and the kept recording itself (whole records, every release naming a live block).
set -u
tools=$1
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/log.bin" <<'PY'
import struct, sys
A, B, C, STRAY = 0x7f0000001000, 0x7f0000002000, 0x7f0000003000, 0x7f00000ff000
records = [(A, 100), (B, 200000), (STRAY, 0), (A, 0), (C, 8), (A, 16), (B, 0), (C, 0), (B, 1)]
open(sys.argv[1], "wb").write(b"".join(struct.pack("<QQ", p, s) for p, s in records))
PY
"$tools/compact-allocations.py" "$work/log.bin" "$work/out.bin" || fail "compacting a good log exited $?"
got=$(python3 -c 'import struct,sys; print(" ".join(f"{p}:{s}" for p, s in struct.iter_unpack("<QQ", open(sys.argv[1], "rb").read())))' "$work/out.bin")
# A is 1, B is 2; the stray release is dropped; C takes 1 once A's is free; A again takes the lowest free,
# 3; B's release frees 2, C's frees 1, and the last allocation takes 1.
[ "$got" = "1:100 2:200000 1:0 1:8 3:16 2:0 1:0 1:1" ] || fail "compacted records: $got"

printf 'abc' >"$work/short.bin"
err=$("$tools/compact-allocations.py" "$work/short.bin" "$work/x.bin" 2>&1) && fail "a partial record was accepted"
printf '%s\n' "$err" | grep -Eq '^compact-allocations.py: 3 bytes is not a whole number of 16-byte records$' ||
    fail "message for a partial record: $err"
python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<QQQQ",5,8,5,8))' "$work/twice.bin"
err=$("$tools/compact-allocations.py" "$work/twice.bin" "$work/x.bin" 2>&1) && fail "a double allocation was accepted"
printf '%s\n' "$err" | grep -q 'allocated again while live' || fail "message for a double allocation: $err"
err=$("$tools/compact-allocations.py" /no/such/log "$work/x.bin" 2>&1) && fail "a missing log was accepted"
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "message for a missing log: $err"
"$tools/compact-allocations.py" --help >/dev/null || fail "compact --help"

"$tools/record-allocations.sh" --help >/dev/null || fail "record --help"
err=$("$tools/record-allocations.sh" "$work/no-build" 2>&1) && fail "a build without the game was accepted"
printf '%s\n' "$err" | grep -q '^record-allocations.sh: .*no-build/bin: no velmora-harness' ||
    fail "message for a build without the game: $err"

gzip -dc "$tools/allocations-menus.bin.gz" >"$work/kept.bin" || fail "the kept recording does not decompress"
python3 - "$work/kept.bin" <<'PY' || fail "the kept recording is not a replayable log"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) % 16 == 0 and len(data) > 16 * 10000, "too short or partial"
live = set()
for number, size in struct.iter_unpack("<QQ", data):
    if size:
        assert number not in live, f"{number} allocated twice"
        live.add(number)
    else:
        live.remove(number)
PY
[ "$failures" = 0 ] && echo "allocation recording checks passed"
exit $((failures > 0))
