#!/bin/sh
# Installs the missing packages of debian-packages.txt (apt-get) and contrib-packages.txt (fetched one by one
# through a temporary sources list, checked against the recorded SHA-256, then dpkg -i) when run as root;
# otherwise prints what to run.
set -eu
here=$(dirname "$0")
list="$here/debian-packages.txt"
contrib="$here/contrib-packages.txt"

installed() {
    case "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" in
        *"ok installed") return 0 ;;
        *) return 1 ;;
    esac
}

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
    echo "missing packages; run as root: make deps  (or tools/deps/ensure-packages.sh)" >&2
    [ -n "$missing" ] && echo "  apt-get install -y$missing" >&2
    [ -n "$missing_contrib" ] && echo "  from Debian contrib:$missing_contrib" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ -n "$missing" ]; then
    echo "installing:$missing"
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q $missing
fi
[ -z "$missing_contrib" ] && exit 0

# A private sources list, package lists and cache, so the machine's apt configuration is never changed.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$tmp/lists/partial" "$tmp/cache/archives/partial" "$tmp/debs"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm contrib" \
    >"$tmp/sources.list"
set -- -o "Dir::Etc::SourceList=$tmp/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o "Dir::State::Lists=$tmp/lists" -o "Dir::Cache=$tmp/cache" -o APT::Sandbox::User=root
apt-get "$@" update -q
for pkg in $missing_contrib; do
    line=$(sed -e 's/#.*//' "$contrib" | awk -v p="$pkg" '$1 == p { print $2, $3 }')
    version=${line% *}
    sum=${line#* }
    (cd "$tmp/debs" && apt-get "$@" download -q "$pkg=$version")
    deb=$(ls "$tmp/debs/${pkg}_"*.deb)
    if ! echo "$sum  $deb" | sha256sum -c --quiet -; then
        echo "ensure-packages: $pkg $version does not match its recorded SHA-256; not installed" >&2
        exit 1
    fi
    echo "installing from contrib: $pkg $version"
    dpkg -i "$deb"
done
