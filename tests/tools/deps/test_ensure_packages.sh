#!/bin/sh
# Runs a copy of the installer on its own package lists: one contrib package that is not installed, fetched
# from a mirror on a closed local port, so that no network and no change to the machine is involved.
set -u
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

check() { # description, condition...
    what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

cp "$script" "$tmp/ensure-packages.sh"
echo "# nothing from the main archive" >"$tmp/debian-packages.txt"
echo "vz-no-such-package 1.0-1 0000000000000000000000000000000000000000000000000000000000000000" \
    >"$tmp/contrib-packages.txt"

sh "$tmp/ensure-packages.sh" --help >"$tmp/out" 2>&1
check "--help exits 0 and shows the usage" [ $? -eq 0 ]
check "--help text" grep -q '^usage:' "$tmp/out"

sh "$tmp/ensure-packages.sh" --frobnicate >"$tmp/out" 2>"$tmp/err"
check "a bad argument exits 1" [ $? -eq 1 ]
check "a bad argument is one line" [ "$(wc -l <"$tmp/err")" -eq 1 ]

# No retries: the refused connection is final at once.
echo 'Acquire::Retries "0";' >"$tmp/apt.conf"
APT_CONFIG="$tmp/apt.conf" VZ_DEBIAN_MIRROR=http://127.0.0.1:9/debian sh "$tmp/ensure-packages.sh" >"$tmp/out" 2>"$tmp/err"
check "an unfetchable package exits 1" [ $? -eq 1 ]
last=$(tail -n 1 "$tmp/err")
if [ "$(id -u)" -eq 0 ]; then
    case "$last" in
        "ensure-packages: cannot download vz-no-such-package 1.0-1 from http://127.0.0.1:9/debian"*"127.0.0.1"*) ok=1 ;;
        *) ok=0 ;;
    esac
    check "the download failure names the package, the mirror and apt's reason: $last" [ "$ok" -eq 1 ]
    check "apt's output is only on standard output" [ "$(wc -l <"$tmp/err")" -eq 1 ]
else
    case "$last" in
        "ensure-packages: missing packages"*"run as root"*) ok=1 ;;
        *) ok=0 ;;
    esac
    check "a non-root run names what is missing and what to run: $last" [ "$ok" -eq 1 ]
    check "the missing contrib package is listed" grep -q 'vz-no-such-package' "$tmp/err"
fi

[ "$failures" -eq 0 ] && echo "ensure-packages: all checks passed"
exit "$failures"
