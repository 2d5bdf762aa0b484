#!/bin/sh
# vzarc end to end: pack -> list -> extract -> cat round trip, byte-identical repacking, refusals.
# Usage: vzarc-test.sh VZARC
set -u
vzarc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, then a command that must succeed
    what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
# A command that must exit with a given status and print exactly one line on standard error.
refuses() { # description, status, command...
    what=$1
    want=$2
    shift 2
    "$@" >/dev/null 2>"$work/err"
    got=$?
    lines=$(wc -l <"$work/err")
    if [ "$got" != "$want" ] || [ "$lines" != 1 ]; then
        echo "FAILED: $what (status $got, $lines lines: $(cat "$work/err"))"
        failures=$((failures + 1))
    fi
}

src=$work/src
mkdir -p "$src/data/image/sequence" "$src/data/dic" "$src/data/empty"
i=0
while [ $i -lt 400 ]; do echo "あいうえお,aiueo,$((i % 13)),noun"; i=$((i + 1)); done >"$src/data/dic/dic2.csv"
head -c 70000 /dev/urandom >"$src/data/image/sequence/title.dds"
: >"$src/data/zero.txt"
printf 'B' >"$src/data/B.txt"
printf 'a' >"$src/data/a.txt"

check "help" sh -c "\"$vzarc\" --help | grep -q '^usage: vzarc'"
check "pack" "$vzarc" pack "$work/one.dat" "$src"
check "pack again" "$vzarc" pack "$work/two.dat" "$src"
check "identical input gives identical bytes" cmp -s "$work/one.dat" "$work/two.dat"

"$vzarc" list "$work/one.dat" >"$work/list" || echo "FAILED: list"
cat >"$work/names" <<'NAMES'
data/B.txt
data/a.txt
data/dic/dic2.csv
data/image/sequence/title.dds
data/zero.txt
NAMES
check "list names in byte order" sh -c "cut -d' ' -f4 '$work/list' | cmp -s - '$work/names'"
check "the csv is coded smaller" sh -c "grep ' data/dic/dic2.csv\$' '$work/list' | awk '{ exit !(\$1 < \$2 && \$3 > \$2) }'"
check "noise is stored" sh -c "grep ' data/image/sequence/title.dds\$' '$work/list' | awk '{ exit !(\$1 == \$2) }'"

check "extract" "$vzarc" extract "$work/one.dat" "$work/out"
rmdir "$src/data/empty"
check "extracted tree is byte-identical" diff -r "$src" "$work/out"
"$vzarc" cat "$work/one.dat" data/dic/dic2.csv >"$work/cat.csv"
check "cat by name with slashes" cmp -s "$work/cat.csv" "$src/data/dic/dic2.csv"

check "pack --store --block-size 4096" "$vzarc" pack --store --block-size 4096 "$work/stored.dat" "$src"
check "stored entries only" sh -c "\"$vzarc\" list '$work/stored.dat' | awk '{ if (\$1 != \$2) exit 1 }'"
check "extract stored" "$vzarc" extract "$work/stored.dat" "$work/out2"
check "stored round trip" diff -r "$src" "$work/out2"

refuses "cat of a missing name" 1 "$vzarc" cat "$work/one.dat" data/nothing.txt
refuses "block size 0" 2 "$vzarc" pack --block-size 0 "$work/x.dat" "$src"
refuses "unknown command" 2 "$vzarc" frobnicate
refuses "missing archive" 1 "$vzarc" list "$work/none.dat"
head -c 5 "$work/one.dat" >"$work/cut.dat"
refuses "truncated archive" 1 "$vzarc" list "$work/cut.dat"
# The first entry's data block is moved far past the end: the table survives, the entry does not.
size=$(wc -c <"$work/one.dat")
set -- $(od -An -tu4 -j $((size - 8)) -N 8 "$work/one.dat")
cp "$work/one.dat" "$work/damaged.dat"
printf '\360\377\377\177' | dd of="$work/damaged.dat" bs=1 seek=$(($1 * $2 + 4)) conv=notrunc 2>/dev/null
refuses "entry past the end" 1 "$vzarc" extract "$work/damaged.dat" "$work/out3"
refuses "entry past the end (cat)" 1 "$vzarc" cat "$work/damaged.dat" data/B.txt
# The first entry's one byte changed: its check names it as damaged, the others still read.
first=$(od -An -tu4 -j $(($1 * $2 + 4)) -N 4 "$work/one.dat" | tr -d ' ')
cp "$work/one.dat" "$work/flipped.dat"
printf 'C' | dd of="$work/flipped.dat" bs=1 seek=$((first * $1)) conv=notrunc 2>/dev/null
refuses "a changed byte" 1 "$vzarc" cat "$work/flipped.dat" data/B.txt
check "the changed byte is named as damage" grep -q "data/B.txt is damaged (its bytes do not match their check)" "$work/err"
check "the other entries still read" sh -c "\"$vzarc\" cat '$work/flipped.dat' data/a.txt | grep -qx a"

# Names that would leave the target folder are refused (a backslash in a file name is a separator inside).
mkdir -p "$work/evil"
printf x >"$work/evil/..\\escape"
check "pack a name with .. inside" "$vzarc" pack "$work/evil.dat" "$work/evil"
refuses "extract refuses .." 1 "$vzarc" extract "$work/evil.dat" "$work/out4"
check "nothing escaped" test ! -e "$work/escape"
rm -rf "$work/evil" && mkdir -p "$work/evil"
printf x >"$work/evil/\\abs"
check "pack an absolute name" "$vzarc" pack "$work/abs.dat" "$work/evil"
refuses "extract refuses absolute names" 1 "$vzarc" extract "$work/abs.dat" "$work/out5"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all vzarc checks passed"
