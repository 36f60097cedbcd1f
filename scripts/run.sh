#!/usr/bin/env bash
# Installs what is missing, builds, and runs zk47app against the stand-in
# engine: in a window where there is a display, else on Qt's VNC platform,
# reachable at 127.0.0.1:5900.
#
# Both programs run in private IPC and mount namespaces (and, for VNC, a
# private network), so that they never meet a real engine's block, queue or
# port; /rwm and /qmx are fresh for each run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build"

if [ "${1:-}" = "--inside" ]; then
    shift
    mode=$1
    for d in /rwm /qmx; do mount -t tmpfs -o mode=0755 tmpfs "$d"; done
    if [ "$mode" = vnc ]; then
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        ip link set lo up
    fi
    # The knob FIFO: write signed step bytes into it to turn the knob,
    # e.g. printf '\x03' >/tmp/knob
    [ -p /tmp/knob ] || mkfifo -m 0600 /tmp/knob
    umask 077
    export ZK47_AUTH_FILE=/rwm/zk47.auth
    head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 6 >"$ZK47_AUTH_FILE"
    echo >>"$ZK47_AUTH_FILE"
    umask 022
    "$bin/standin/zkMgrStandin" --log /tmp/zkmgr.log &
    engine=$!
    trap 'kill $engine 2>/dev/null' EXIT
    if [ "$mode" = vnc ]; then
        export QT_QPA_PLATFORM=vnc:size=800x480:port=5900
    fi
    "$bin/zk47app"
    exit $?
fi

if [ "$(id -u)" -ne 0 ]; then
    exec sudo -E bash "$0" "$@"
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$bin" >/dev/null
mkdir -p /rwm /qmx

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec unshare --ipc --mount --propagation private bash "$0" --inside window
fi

echo "No display: the panel is served by VNC at 127.0.0.1:5900"
echo "connect with a VNC viewer, e.g.: vncviewer 127.0.0.1:5900"
unshare --ipc --net --mount --propagation private bash "$0" --inside vnc &
inner=$!
trap 'kill $inner 2>/dev/null' EXIT
# Forward host loopback port 5900 into the panel's private network.
sleep 1
ns=$inner
socat TCP-LISTEN:5900,bind=127.0.0.1,reuseaddr,fork \
    EXEC:"nsenter --net=/proc/$ns/ns/net socat STDIO TCP\:127.0.0.1\:5900" &
wait "$inner"
