#!/bin/sh
# Installs the missing packages of debian-packages.txt (apt-get) and contrib-packages.txt (fetched one by one
# through a temporary sources list, checked against the recorded SHA-256, then dpkg -i) when run as root;
# otherwise prints what to run. Any failure ends with one line starting "ensure-packages:" and exit status 1,
# so that the build stops before it renders anything with a package missing.
set -eu

case "${1:-}" in
-h | --help)
    cat <<'EOF'
usage: tools/deps/ensure-packages.sh
  Installs what tools/deps/debian-packages.txt and tools/deps/contrib-packages.txt list and the machine
  lacks (as root; otherwise prints the commands and exits 1). Contrib packages come from
  $VZ_DEBIAN_MIRROR (default http://deb.debian.org/debian), suite bookworm, without touching the
  machine's package sources, and must match their recorded SHA-256.
EOF
    exit 0
    ;;
"") ;;
*)
    echo "ensure-packages: unexpected argument '$1' (see --help)" >&2
    exit 1
    ;;
esac

here=$(dirname "$0")
list="$here/debian-packages.txt"
contrib="$here/contrib-packages.txt"
mirror=${VZ_DEBIAN_MIRROR:-http://deb.debian.org/debian}

fail() {
    echo "ensure-packages: $*" >&2
    exit 1
}

# The last error line apt wrote, for the one-line message.
apt_error() {
    grep -E '^(E|W):' "$1" | grep -v 'Some index files failed' | tail -n 1 | cut -c1-240
}

installed() {
    case "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" in
        *"ok installed") return 0 ;;
        *) return 1 ;;
    esac
}

[ -r "$list" ] || fail "cannot read $list"
[ -r "$contrib" ] || fail "cannot read $contrib"
missing=""
for pkg in $(sed -e 's/#.*//' "$list"); do
    installed "$pkg" || missing="$missing $pkg"
done
missing_contrib=""
for pkg in $(sed -e 's/#.*//' "$contrib" | awk 'NF == 3 { print $1 }'); do
    installed "$pkg" || missing_contrib="$missing_contrib $pkg"
done
[ -z "$missing$missing_contrib" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    [ -n "$missing" ] && echo "  apt-get install -y$missing" >&2
    [ -n "$missing_contrib" ] && echo "  from Debian contrib:$missing_contrib" >&2
    if command -v sudo >/dev/null 2>&1; then
        as_root="sudo make deps"
    else
        as_root="su -c 'make deps'  (sudo is not installed)"
    fi
    fail "missing packages (listed above); run as root: $as_root  (or tools/deps/ensure-packages.sh)"
fi
export DEBIAN_FRONTEND=noninteractive
if [ -n "$missing" ]; then
    echo "installing:$missing"
    apt-get update -q || fail "apt-get update failed (see above); nothing installed"
    # shellcheck disable=SC2086
    apt-get install -y -q $missing || fail "apt-get install failed (see above) for:$missing"
fi
[ -z "$missing_contrib" ] && exit 0

# A private sources list, package lists and cache, so the machine's apt configuration is never changed.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$tmp/lists/partial" "$tmp/cache/archives/partial" "$tmp/debs"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm contrib" >"$tmp/sources.list"
set -- -o "Dir::Etc::SourceList=$tmp/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o "Dir::State::Lists=$tmp/lists" -o "Dir::Cache=$tmp/cache" -o APT::Sandbox::User=root
# apt-get update reports an unreachable or unsigned source as a warning and still exits 0: the download
# below then finds no such package, and the message names the update's failure instead.
apt-get "$@" update -q >"$tmp/update.log" 2>&1 || true
cat "$tmp/update.log"
for pkg in $missing_contrib; do
    line=$(sed -e 's/#.*//' "$contrib" | awk -v p="$pkg" '$1 == p { print $2, $3 }')
    version=${line% *}
    sum=${line#* }
    if ! (cd "$tmp/debs" && apt-get "$@" download -q "$pkg=$version") >"$tmp/download.log" 2>&1; then
        cat "$tmp/download.log"
        why=$(apt_error "$tmp/update.log")
        [ -n "$why" ] || why=$(apt_error "$tmp/download.log")
        fail "cannot download $pkg $version from $mirror bookworm contrib: ${why:-apt-get download failed}"
    fi
    cat "$tmp/download.log"
    deb=$(ls "$tmp/debs/${pkg}_"*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || fail "apt-get download of $pkg $version wrote no .deb file"
    if ! echo "$sum  $deb" | sha256sum -c --quiet - >/dev/null 2>&1; then
        fail "$pkg $version does not match its recorded SHA-256 (got $(sha256sum "$deb" | cut -d' ' -f1)); not installed"
    fi
    echo "installing from contrib: $pkg $version"
    dpkg -i "$deb" || fail "dpkg -i $pkg $version failed (see above)"
done
