#!/bin/sh
# Runs every fuzz target of a fuzz build (BUILD/fuzz/*) for SECONDS each, on its seed corpus, then prints
# executions and findings per target. A target NAME finds its seeds in a folder corpus/NAME
# beside its tests (tests/.../corpus/NAME); new inputs go to
# BUILD/corpus/NAME; a crash, leak or timeout reproducer goes to tests/fuzz-findings/NAME/ in the source tree,
# to be kept with the fix (FUZZ_FINDINGS names another folder). Any finding fails the run. FUZZ_TARGETS="a b" limits the run to those.
# Usage: tools/fuzz/run-all.sh BUILD SECONDS
set -eu
if [ $# -lt 2 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 BUILD SECONDS   runs every program in BUILD/fuzz for SECONDS each"
    [ $# -ge 1 ] && [ "$1" = "--help" ] && exit 0 || exit 2
fi
build=$1
seconds=$2
case "$seconds" in '' | *[!0-9]*) echo "run-all.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;; esac
[ -d "$build/fuzz" ] || { echo "run-all.sh: $build/fuzz: no fuzz targets built" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
findings_root=${FUZZ_FINDINGS:-$root/tests/fuzz-findings}
# Leaks inside system libraries that we cannot free are listed there, each with why.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tools/fuzz/lsan-suppressions.txt"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
status=0
for program in "$build"/fuzz/*; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    if [ -n "${FUZZ_TARGETS:-}" ]; then
        case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
    fi
    seeds=$(find "$root/tests" -type d -path "*/corpus/$name" | head -n 1)
    findings="$findings_root/$name"
    mkdir -p "$build/corpus/$name" "$findings"
    log="$build/corpus/$name.log"
    echo "== $name (${seconds}s, seeds: ${seeds:-none})"
    result=passed
    "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$build/corpus/$name" ${seeds:+"$seeds"} >"$log" 2>&1 || { result=FAILED; status=1; }
    tail -n 20 "$log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    [ "$found" -gt 0 ] && { result=FAILED; status=1; }
    rmdir "$findings" 2>/dev/null || true
    printf '%-28s %14s %9s  %s\n' "$name" "${runs:-?}" "$found" "$result" >>"$summary"
done
echo
printf '%-28s %14s %9s  %s\n' "target" "executions" "findings" "result"
cat "$summary"
exit $status
