#!/usr/bin/env bash
# Installs what is missing, builds, and runs zk47app against the stand-in
# engine: in a window where there is a display, else on Qt's VNC platform,
# reachable at 127.0.0.1:5900.
#
#   bash scripts/run.sh [--no-build]
#
# --no-build skips the package check and the build and runs what is in the
# build folder (ZK47_BUILD_DIR, default build/).
#
# Both programs run in private IPC, mount and PID namespaces (and, for VNC,
# a private network), so that they never meet a real engine's block, queue
# or port; /rwm and /qmx are fresh for each run. Ctrl-C or SIGTERM stops
# everything the script started, and the script ends when the panel exits:
# the programs are the children of one shell that is PID 1 of its namespace,
# and the kernel ends whatever is left there when that shell ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ZK47_BUILD_DIR:-"$root/build"}

if [ "${1:-}" = "--inside" ]; then
    mode=$2
    for d in /rwm /qmx; do mount -t tmpfs -o mode=0755 tmpfs "$d"; done
    if [ "$mode" = vnc ]; then
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        ip link set lo up
    fi
    # Qt's runtime folder: private to this run (mktemp -d makes it 0700).
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/zk47-runtime.XXXXXX)
    export XDG_RUNTIME_DIR
    # The knob FIFO: write signed step bytes into it to turn the knob,
    # e.g. printf '\x03' >/tmp/knob
    [ -p /tmp/knob ] || mkfifo -m 0600 /tmp/knob
    umask 077
    export ZK47_AUTH_FILE=/rwm/zk47.auth
    head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 6 >"$ZK47_AUTH_FILE"
    echo >>"$ZK47_AUTH_FILE"
    umask 022
    if [ "$mode" = vnc ]; then
        export QT_QPA_PLATFORM=vnc:size=800x480:port=5900
    fi
    "$bin/standin/zkMgrStandin" --log /tmp/zkmgr.log &
    engine=$!
    "$bin/zk47app" &
    panel=$!
    stop() { kill -TERM "$panel" "$engine" 2>/dev/null || true; }
    trap stop INT TERM
    status=0
    # A trapped signal ends a wait early: wait again until the panel is gone.
    wait "$panel" || status=$?
    while kill -0 "$panel" 2>/dev/null; do
        wait "$panel" || status=$?
    done
    kill -TERM "$engine" 2>/dev/null || true
    wait "$engine" 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$status"
fi

build=1
if [ "${1:-}" = "--no-build" ]; then
    build=0
fi

if [ "$(id -u)" -ne 0 ]; then
    exec sudo -E bash "$0" "$@"
fi
if [ "$build" = 1 ]; then
    "$root/scripts/install-deps.sh"
    echo "building zk47app and the stand-in in $bin"
    # Only what runs here (scripts/test.sh builds the rest). One line per
    # build step with CMake's percentage; errors still show.
    "$root/scripts/build.sh" "$bin" --target zk47app zkMgrStandin | sed -un '/^\[ *[0-9]*%\]/p'
fi
mkdir -p /rwm /qmx

# Every background job in a process group of its own, led by the job's
# first process: one signal to the group reaches all of the job.
set -m
inner=""
forwarder=""
cleanup() {
    trap - EXIT INT TERM
    local groups=()
    [ -n "$forwarder" ] && groups+=("-$forwarder")
    [ -n "$inner" ] && groups+=("-$inner")
    [ ${#groups[@]} -eq 0 ] && return
    kill -TERM -- "${groups[@]}" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 -- "${groups[@]}" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "${groups[@]}" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

namespaces=(--ipc --mount --pid --fork --kill-child=SIGTERM --mount-proc --propagation private)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    unshare "${namespaces[@]}" bash "$0" --inside window </dev/null &
    inner=$!
    status=0
    wait "$inner" || status=$?
    exit "$status"
fi

echo "No display: the panel is served by VNC at 127.0.0.1:5900 (no password)"
echo "connect with a VNC viewer, e.g.: xtigervncviewer 127.0.0.1:5900"
echo "stop with Ctrl-C"
unshare --net "${namespaces[@]}" bash "$0" --inside vnc </dev/null &
inner=$!
# Forward host loopback port 5900 into the panel's private network, once
# that network exists.
for _ in $(seq 100); do
    [ "$(readlink "/proc/$inner/ns/net" 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.05
done
socat TCP-LISTEN:5900,bind=127.0.0.1,reuseaddr,fork \
    EXEC:"nsenter --net=/proc/$inner/ns/net socat STDIO TCP\:127.0.0.1\:5900" </dev/null &
forwarder=$!
status=0
wait "$inner" || status=$?
exit "$status"
