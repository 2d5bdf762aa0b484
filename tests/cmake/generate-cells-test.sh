#!/bin/sh
# The cell-header generator on a small catalogue: every cell named, numbered cells gathered into families
# with the gaps empty, a family kept to its own picture, and a family that shares a cell's name refused.
set -u
cmake=$1
script=$2
fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" -DCATALOGUE="$fixtures/cells.tsv" -DOUTPUT="$work/cells.h" -P "$script" || fail "the generator failed"
expect() { grep -qF -- "$1" "$work/cells.h" || fail "no line: $1"; }
expect 'inline constexpr SpriteCell FACE_3{"sheet/a.dds", 30, 0, 10, 10};'
expect 'inline constexpr SpriteFamily<4> FACE{0, {FACE_0, FACE_1, {"sheet/a.dds", 0, 0, 0, 0}, FACE_3}};'
expect 'inline constexpr SpriteFamily<2> STG{1011, {STG1011, STG1012}};'
expect '{"glyph-8", sheet_b::GLYPH_8},'
# one cell is no family, and a number does not join a family of another picture
grep -q 'SpriteFamily<[0-9]*> MARK' "$work/cells.h" && fail "a lone cell made a family"
grep -q 'SpriteFamily<[0-9]*> GLYPH' "$work/cells.h" && fail "cells of two pictures made one family"

printf 'sheet/c.dds\tdot\t0\t0\t1\t1\tcell\nsheet/c.dds\tdot-1\t1\t0\t1\t1\tcell\nsheet/c.dds\tdot-2\t2\t0\t1\t1\tcell\n' >"$work/clash.tsv"
if "$cmake" -DCATALOGUE="$work/clash.tsv" -DOUTPUT="$work/clash.h" -P "$script" >"$work/clash.log" 2>&1; then
    fail "a family named like a cell was written"
fi
grep -q "sheet_c::DOT names a cell and" "$work/clash.log" || fail "clash message: $(cat "$work/clash.log")"

[ "$failures" = 0 ] && echo "cell generator checks passed"
exit $((failures > 0))
