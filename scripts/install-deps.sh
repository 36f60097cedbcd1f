#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all there already.
set -euo pipefail
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins libxml2-dev libftp-dev libcrypt-dev
    libgtest-dev clang libclang-rt-14-dev lld
    ttf-bitstream-vera fontconfig
    iproute2 util-linux socat net-tools iputils-ping
    python3-pyftpdlib gpg gpgv wget
    psmisc tar gzip
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
