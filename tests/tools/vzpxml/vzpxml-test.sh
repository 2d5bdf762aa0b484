#!/bin/sh
# The vzpxml tool on a small fixture: both dumps, the binary form's round trip, and its errors.
# Usage: vzpxml-test.sh VZPXML FIXTURES WORKDIR
set -eu
tool=$1
fixtures=$2
work=$3
mkdir -p "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$tool" --help | grep -q "usage: vzpxml" || fail "--help"

"$tool" dump --hex "$fixtures/sample.txt" > "$work/text.hex" || fail "dump --hex of text"
cmp "$work/text.hex" "$fixtures/sample.hex" || fail "dump --hex differs from sample.hex"
"$tool" dump "$fixtures/sample.txt" > "$work/text.tree" || fail "dump of text"
cmp "$work/text.tree" "$fixtures/sample.tree" || fail "dump differs from sample.tree"

# The binary form prints the same lines, and converting it again gives the same bytes.
"$tool" tobin "$fixtures/sample.txt" "$work/sample.bin" || fail "tobin of text"
head -c 4 "$work/sample.bin" | grep -q PXML || fail "tobin wrote no binary form"
"$tool" dump --hex "$work/sample.bin" > "$work/binary.hex" || fail "dump --hex of binary"
cmp "$work/binary.hex" "$fixtures/sample.hex" || fail "binary dump differs from text dump"
"$tool" tobin "$work/sample.bin" "$work/again.bin" || fail "tobin of binary"
cmp "$work/sample.bin" "$work/again.bin" || fail "binary form not stable"

# Errors: status and exactly one line on standard error.
expect_error() {
    want=$1
    shift
    set +e
    "$tool" "$@" > /dev/null 2> "$work/stderr"
    status=$?
    set -e
    [ "$status" -eq "$want" ] || fail "'$*' exited $status, expected $want"
    [ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "'$*' did not print one line: $(cat "$work/stderr")"
}
expect_error 1 dump "$work/missing.txt"
expect_error 1 dump --hex "$work/missing.txt"
expect_error 1 tobin "$work/missing.txt" "$work/out.bin"
expect_error 1 tobin "$fixtures/sample.txt" "$work/no/such/dir/out.bin"
expect_error 2
expect_error 2 frobnicate
expect_error 2 dump
expect_error 2 tobin "$fixtures/sample.txt"
echo "vzpxml: all checks passed"
