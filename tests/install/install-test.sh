#!/bin/sh
# `cmake --install` into a temporary prefix: every file a desktop expects is where it belongs, the validators
# accept the desktop entry, the AppStream metadata and the manual page, and the installed harness boots the
# installed game from its own archives to the title.
set -u
build=$1
fail() { echo "install-test: $*" >&2; exit 1; }
prefix=$(mktemp -d); trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null || fail "cmake --install failed"
for file in bin/velmora bin/velmora-harness bin/vzarc bin/vzstage bin/vzdic bin/vzart \
            share/velmora/data1.dat share/velmora/data0.dat \
            share/applications/velmora.desktop share/metainfo/invalid.velmora.game.metainfo.xml \
            share/man/man6/velmora.6.gz share/doc/velmora/copyright share/doc/velmora/CREDITS.txt \
            share/doc/velmora/screenshots/1-title.png \
            share/icons/hicolor/48x48/apps/velmora.png share/icons/hicolor/256x256/apps/velmora.png \
            share/icons/hicolor/scalable/apps/velmora.svg; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done

desktop-file-validate "$prefix/share/applications/velmora.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/invalid.velmora.game.metainfo.xml" > "$prefix/appstream.log" 2>&1 ||
    { cat "$prefix/appstream.log" >&2; fail "appstreamcli validate"; }
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$prefix/share/man/man6/velmora.6.gz" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

# The installed harness finds the archives in ../share/velmora from its own folder.
printf '150 end\n' > "$prefix/boot.txt"
"$prefix/bin/velmora-harness" --script "$prefix/boot.txt" > "$prefix/trace.txt" 2> "$prefix/stderr.txt" ||
    { cat "$prefix/stderr.txt" >&2; fail "the installed harness failed"; }
grep -q "screen Sequence::Title" "$prefix/trace.txt" || fail "the installed game did not reach the title"
echo "install-test: ok"
