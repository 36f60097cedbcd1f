#!/usr/bin/env bash
# Installs a built tree (default build/) into a staging folder, makes the
# Debian package with cpack and checks both: the programs (built for the
# package's architecture) and theme files where the board expects them, the
# package's name, architecture, contents and Debian dependencies (the
# libraries, and the programs and font the panel needs at run time, held
# against core/platform/runtimeNeeds.list), and that apt can install it on
# this Debian with them. A cross-build (the board's
# build-armhf/) gives the armhf package, whose dependencies apt resolves
# among the armhf packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)   # absolute: apt takes a bare relative path for a package name
stage="$dir/stage"

fail() { echo "package check: $*" >&2; exit 1; }

# The architecture the build is for: the cross-build's, else this machine's.
arch=$(sed -n 's/^ZK_DEB_ARCH:[A-Z]*=//p' "$dir/CMakeCache.txt")
[ -n "$arch" ] || arch=$(dpkg --print-architecture)
case $arch in
armhf) machine="ARM" ;;
amd64) machine="X86-64" ;;
arm64) machine="AArch64" ;;
*) machine="" ;;
esac

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$dir" >/dev/null
for f in qmx/bin/zk47app qmx/bin/execHost \
    qmx/lib/ui/zk47/guicolors.txt qmx/lib/ui/zk58/guicolors.txt qmx/lib/ui/tn64/guicolors.txt; do
    [ -e "$stage/$f" ] || fail "cmake --install left no /$f"
done
[ -x "$stage/qmx/bin/execHost" ] && [ -x "$stage/qmx/bin/zk47app" ] || fail "programs not executable"
if [ -n "$machine" ]; then
    for p in zk47app execHost; do
        readelf -h "$stage/qmx/bin/$p" | grep -q "Machine: .*$machine" ||
            fail "/qmx/bin/$p is not a program for $arch"
    done
fi

rm -f "$dir"/zk47_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zk47_*.deb)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")
[ "$(basename "$deb")" = "zk47_${version}_$arch.deb" ] ||
    fail "$(basename "$deb") is not named zk47_${version}_$arch.deb"
contents=$(dpkg-deb --contents "$deb")
for f in ./qmx/bin/zk47app ./qmx/bin/execHost ./qmx/lib/ui/zk47/guicolors.txt; do
    grep -q " $f\$" <<<"$contents" || fail "$deb holds no $f"
done
info=$(dpkg -I "$deb")
[ "$(sed -n 's/^ Architecture: //p' <<<"$info")" = "$arch" ] ||
    fail "$deb is not for $arch: $(grep Architecture <<<"$info")"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for p in libc6 libqt6widgets6 libxml2 libftp4 libcrypt1; do
    grep -qw "$p" <<<"$depends" || fail "Depends lacks $p: $depends"
done
# The programs the panel starts by name and its font.
"$root/scripts/check-needs.sh" "$depends"
echo "$(basename "$deb"): $(grep -c . <<<"$contents") entries; Depends: $depends"

# The dependencies resolve in this Debian: apt plans the install (nothing
# is installed).
if command -v apt-get >/dev/null && [ "$(id -u)" -eq 0 ]; then
    planned=$deb
    if [ "$arch" != "$(dpkg --print-architecture)" ]; then
        # A package of architecture "all" (the font) serves the board, where
        # armhf is native, but apt on this machine counts it as one of this
        # machine's architecture and cannot plan it for an armhf package.
        # apt plans a copy of the package without such dependencies; the
        # check below finds each of them in the archive.
        kept="" dropped=0
        while read -r entry; do
            if apt-cache show --no-all-versions "${entry%% *}" 2>/dev/null | grep -qx 'Architecture: all'; then
                dropped=1
            else
                kept+="${kept:+, }$entry"
            fi
        done < <(sed 's/, /\n/g' <<<"$depends")
        if [ "$dropped" = 1 ]; then
            copy="$dir/apt-plan-copy"
            rm -rf "$copy"
            mkdir -p "$copy"
            dpkg-deb -R "$deb" "$copy/root"
            sed -i "s/^Depends: .*/Depends: $kept/" "$copy/root/DEBIAN/control"
            dpkg-deb -b "$copy/root" "$copy/$(basename "$deb")" >/dev/null
            planned="$copy/$(basename "$deb")"
        fi
    fi
    apt-get install -s --no-install-recommends "$planned" >"$dir/apt-plan.txt" 2>&1 ||
        { cat "$dir/apt-plan.txt" >&2; fail "apt cannot install $deb"; }
    grep -Eq "^Inst zk47(:$arch)? " "$dir/apt-plan.txt" || fail "apt plans no install of zk47"
    # Each dependency is met by a package that serves the package's
    # architecture, installed already or in apt's plan: what the panel runs
    # and draws with is there after the install.
    "$root/scripts/check-needs.sh" "$depends" "$dir/apt-plan.txt" "$arch" >/dev/null
    echo "apt would install $(basename "$deb") with $(grep -c '^Inst' "$dir/apt-plan.txt") package(s)"
fi
