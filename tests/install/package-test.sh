#!/bin/sh
# The Debian package: built by CPack, clean under lintian (no errors and no warnings: every program has its
# manual page), and runnable as it is once unpacked (dpkg-deb -x, nothing installed on the machine): its
# harness boots its game to the title.
set -u
build=$1
fail() { echo "package-test: $*" >&2; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

rm -rf "$build/package"
(cd "$build" && cpack -G DEB > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$build"/package/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package was made"

depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q libsdl2 || fail "the package does not depend on SDL: $depends"
echo "$depends" | grep -q fonts-ipafont-gothic || fail "the package does not depend on a Japanese font: $depends"
lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1
if grep -q '^[EW]:' "$work/lintian.log"; then
    grep '^[EW]:' "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
fi
dpkg-deb -c "$deb" | grep -q 'usr/share/man/man1/velmora-harness.1.gz$' || fail "the tools have no manual pages"

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
printf '150 end\n' > "$work/boot.txt"
"$work/root/usr/bin/velmora-harness" --script "$work/boot.txt" > "$work/trace.txt" 2> "$work/stderr.txt" ||
    { cat "$work/stderr.txt" >&2; fail "the unpacked harness failed"; }
grep -q "screen Sequence::Title" "$work/trace.txt" || fail "the unpacked game did not reach the title"
echo "package-test: ok ($(du -k "$deb" | cut -f1) KB)"
