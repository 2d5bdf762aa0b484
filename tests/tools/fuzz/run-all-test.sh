#!/bin/sh
# The fuzz runner on two stand-in targets: one that runs clean, one that leaves a crash reproducer. The run
# must list both with their executions and findings, keep the reproducer, and fail.
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/fuzz"
cat >"$work/build/fuzz/clean-fuzzer" <<'TARGET'
#!/bin/sh
echo "stat::number_of_executed_units: 1234"
TARGET
cat >"$work/build/fuzz/crashing-fuzzer" <<'TARGET'
#!/bin/sh
for argument; do
    case "$argument" in -artifact_prefix=*) prefix=${argument#-artifact_prefix=} ;; esac
done
echo "boom" >"${prefix}crash-0001"
echo "stat::number_of_executed_units: 56"
exit 1
TARGET
# A real target's name: its seeds are found in its tests' folder, however deep.
cp "$work/build/fuzz/clean-fuzzer" "$work/build/fuzz/stage-fuzzer"
chmod +x "$work/build/fuzz/"*
failures=0
out=$(FUZZ_FINDINGS="$work/findings" "$runner" "$work/build" 1 2>&1) &&
    { echo "FAIL: a crash did not fail the run"; failures=$((failures + 1)); }
printf '%s\n' "$out" | grep -Eq '^clean-fuzzer +1234 +0  passed$' || { echo "FAIL: clean target line"; failures=$((failures + 1)); }
printf '%s\n' "$out" | grep -Eq '^== stage-fuzzer .*seeds: /.*/tests/.+/corpus/stage-fuzzer\)$' ||
    { echo "FAIL: seeds of a target not found"; failures=$((failures + 1)); }
printf '%s\n' "$out" | grep -Eq '^crashing-fuzzer +56 +1  FAILED$' || { echo "FAIL: crashing target line"; failures=$((failures + 1)); }
[ -f "$work/findings/crashing-fuzzer/crash-0001" ] || { echo "FAIL: reproducer not kept"; failures=$((failures + 1)); }
[ -d "$work/findings/clean-fuzzer" ] && { echo "FAIL: empty findings folder left behind"; failures=$((failures + 1)); }
out=$(FUZZ_FINDINGS="$work/findings" FUZZ_TARGETS=clean-fuzzer "$runner" "$work/build" 1 2>&1) ||
    { echo "FAIL: a clean selected target failed the run"; failures=$((failures + 1)); }
printf '%s\n' "$out" | grep -q crashing-fuzzer && { echo "FAIL: FUZZ_TARGETS not honoured"; failures=$((failures + 1)); }
err=$("$runner" "$work/build" soon 2>&1) && { echo "FAIL: bad SECONDS accepted"; failures=$((failures + 1)); }
printf '%s\n' "$err" | grep -q "SECONDS must be a whole number" || { echo "FAIL: bad SECONDS message"; failures=$((failures + 1)); }
[ "$failures" = 0 ] && { printf '%s\n' "$out"; echo "fuzz runner checks passed"; }
[ "$failures" = 0 ] || printf '%s\n' "$out"
exit $((failures > 0))
