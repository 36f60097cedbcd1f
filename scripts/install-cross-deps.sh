#!/usr/bin/env bash
# Installs what the armhf cross-build needs: Debian's cross compilers, the
# armhf C library, GoogleTest for armhf and qemu-user to run the armhf
# tests. With --qt also Qt 6, libxml2, libcrypt and ftplib for armhf
# (multiarch) for a cross-build of zk47app, Qt's build tools for this
# machine, and what the panel's smoke run under qemu draws with: Qt's VNC
# platform for armhf and the panel's font. Does nothing when all is there
# already.
set -euo pipefail
packages=(crossbuild-essential-armhf qemu-user libgtest-dev:armhf)
if [ "${1:-}" = "--qt" ]; then
    # libftp-dev is not multiarch: its armhf library (libftp4) is enough,
    # the header is the same on every architecture.
    packages+=(qt6-base-dev:armhf qt6-base-dev-tools libxml2-dev:armhf libcrypt-dev:armhf
        libftp4:armhf libftp-dev qt6-qpa-plugins:armhf fontconfig ttf-bitstream-vera)
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
added=0
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    $sudo dpkg --add-architecture armhf
    added=1
fi
missing=()
for p in "${packages[@]}"; do
    name=$p
    case $p in *:*) ;; *) name="$p:amd64" ;; esac
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $added -eq 1 ]; then
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    [ ${#missing[@]} -eq 0 ] ||
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
