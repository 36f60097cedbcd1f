#!/usr/bin/env bash
# Holds a Debian package's Depends against what the panel needs at run time
# (core/platform/runtimeNeeds.list): each program it starts by name and the
# font it draws with must come from a package that Debian always installs
# (Essential) or that Depends names.
#
# Given apt's plan for installing the package (the output of
# `apt-get install -s`) and the package's architecture, it also checks that
# everything is there after that install: each package of Depends is
# installed already or in the plan, for that architecture (a
# package of any architecture serves when it is Multi-Arch: foreign or
# architecture "all", as apt takes it).
#
#   bash scripts/check-needs.sh DEPENDS [APT-PLAN ARCH]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list="$root/core/platform/runtimeNeeds.list"
depends=${1:?usage: check-needs.sh DEPENDS [APT-PLAN ARCH]}
plan=${2:-}
arch=${3:-}

fail() { echo "package check: $*" >&2; exit 1; }

# The package names of Depends, without versions; every alternative counts.
mapfile -t named < <(sed -E 's/\([^)]*\)//g; s/[,|]/\n/g' <<<"$depends" | awk 'NF {print $1}')
is_named() {
    local n
    for n in "${named[@]}"; do
        [ "$n" = "$1" ] && return 0
    done
    return 1
}

is_essential() {
    dpkg-query -W -f='${Essential}\n' "$1" 2>/dev/null | grep -qx yes ||
        apt-cache show --no-all-versions "$1" 2>/dev/null | grep -qx 'Essential: yes'
}

# Installed in a form that serves the architecture.
is_installed_for() {
    local status a multi
    while read -r status a multi; do
        [ "$status" = installed ] || continue
        [ "$a" = "$arch" ] || [ "$a" = all ] || [ "$multi" = foreign ] && return 0
    done < <(dpkg-query -W -f='${db:Status-Status} ${Architecture} ${Multi-Arch}\n' "$1" 2>/dev/null)
    return 1
}

# A package of architecture "all" for another architecture than this
# machine's: apt here cannot plan it for that architecture, but any one in
# the archive serves the board.
is_all_for_foreign() {
    [ "$arch" != "$(dpkg --print-architecture)" ] &&
        apt-cache show --no-all-versions "$1" 2>/dev/null | grep -qx 'Architecture: all'
}

provided() {
    is_installed_for "$1" || grep -Eq "^Inst $1(:$arch)? " "$plan" || is_all_for_foreign "$1"
}

needs=()   # "package what" lines
while read -r kind package name; do
    case $kind in '' | '#'*) continue ;; esac
    name=${name%%#*}
    name=${name%"${name##*[! ]}"}
    needs+=("$package $kind \"$name\"")
done <"$list"
[ ${#needs[@]} -gt 0 ] || fail "$list lists nothing"

missing=()
wanted=()   # the list's packages that Depends brings
for line in "${needs[@]}"; do
    read -r package what <<<"$line"
    if is_named "$package"; then
        wanted+=("$package")
    elif ! is_essential "$package"; then
        missing+=("$package (for the $what)")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    text=$(printf '%s, ' "${missing[@]}")
    fail "Depends lacks ${text%, } (Depends: $depends)"
fi

if [ -n "$plan" ]; then
    [ -n "$arch" ] || fail "an apt plan needs the package's architecture"
    for package in $(printf '%s\n' "${named[@]}" "${wanted[@]}" | sort -u); do
        provided "$package" || fail "after the install no $arch package provides $package"
    done
fi
echo "runtime needs: ${#needs[@]} met by Depends or by Debian's essential packages"
