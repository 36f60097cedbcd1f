#!/usr/bin/env bash
# Installs a built tree (default build/) into a staging folder, makes the
# Debian package with cpack and checks both: the programs and theme files
# where the board expects them, the package's contents and its Debian
# dependencies, and that apt can install it on this Debian with them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)   # absolute: apt takes a bare relative path for a package name
stage="$dir/stage"

fail() { echo "package check: $*" >&2; exit 1; }

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$dir" >/dev/null
for f in qmx/bin/zk47app qmx/bin/execHost \
    qmx/lib/ui/zk47/guicolors.txt qmx/lib/ui/zk58/guicolors.txt qmx/lib/ui/tn64/guicolors.txt; do
    [ -e "$stage/$f" ] || fail "cmake --install left no /$f"
done
[ -x "$stage/qmx/bin/execHost" ] && [ -x "$stage/qmx/bin/zk47app" ] || fail "programs not executable"

rm -f "$dir"/zk47_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zk47_*.deb)
contents=$(dpkg-deb --contents "$deb")
for f in ./qmx/bin/zk47app ./qmx/bin/execHost ./qmx/lib/ui/zk47/guicolors.txt; do
    grep -q " $f\$" <<<"$contents" || fail "$deb holds no $f"
done
info=$(dpkg -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for p in libc6 libqt6widgets6 libxml2 libftp4 libcrypt1; do
    grep -qw "$p" <<<"$depends" || fail "Depends lacks $p: $depends"
done
echo "$(basename "$deb"): $(grep -c . <<<"$contents") entries; Depends: $depends"

# The dependencies resolve in this Debian: apt plans the install (nothing
# is installed).
if command -v apt-get >/dev/null && [ "$(id -u)" -eq 0 ]; then
    apt-get install -s --no-install-recommends "$deb" >"$dir/apt-plan.txt" 2>&1 ||
        { cat "$dir/apt-plan.txt" >&2; fail "apt cannot install $deb"; }
    grep -q "^Inst zk47 " "$dir/apt-plan.txt" || fail "apt plans no install of zk47"
    echo "apt would install $(basename "$deb") with $(grep -c '^Inst' "$dir/apt-plan.txt") package(s)"
fi
