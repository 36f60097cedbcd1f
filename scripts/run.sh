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
# or port; /rwm, /qmx and /var/log are fresh for each run and hold what an
# installed unit has: the model's colour file, a build version
# (/buildversion), a short log and the stand-in's demo automation. Ctrl-C
# or SIGTERM stops everything the script started, and the script ends when
# the panel exits: the programs are the children of one shell that is PID 1
# of its namespace, and the kernel ends whatever is left there when that
# shell ends.
#
# The stand-in engine takes scripting lines ("help" lists them) typed into
# this terminal or written into the FIFO <build>/run/standin.in; its log is
# kept in <build>/run/standin.log until the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ZK47_BUILD_DIR:-"$root/build"}
rundir="$bin/run"

# What an installed unit has besides the programs, laid into the private
# mounts: the colour file of the model (the one the install step makes),
# the build version, a short system log and the engine's automation file.
lay_in_unit_files() {
    # The model the panel takes its colours for, as it reads PRODUCTNAME.
    local model=zk47
    case "${PRODUCTNAME:-}" in ZK58) model=zk58 ;; TN64) model=tn64 ;; esac
    install -D -m 0644 "$bin/theme/guicolors.txt" "/qmx/lib/ui/$model/guicolors.txt"
    # /buildversion: the version of this build (1.2.3 as 10203) and its
    # commit, bound over the empty mount point that the script made.
    printf '%s\n%s\n' "$ZK47_RUN_VERSION" "$ZK47_RUN_BUILD" >"$XDG_RUNTIME_DIR/buildversion"
    if [ -f /buildversion ]; then
        mount --bind "$XDG_RUNTIME_DIR/buildversion" /buildversion
    else
        echo "no /buildversion to bind the build version over: the update screen shows none" >&2
    fi
    local now
    now=$(LC_ALL=C date '+%b %e %H:%M:%S')
    {
        echo "$now zk47 syslogd: restart (a demo log laid in by scripts/run.sh)"
        echo "$now zk47 zkMgr: stand-in engine started: 16 channels, Auditorium 1"
        echo "$now zk47 zkMgr: automation loaded from /rwm/automation.xml"
        echo "$now zk47 zk47app: starting the front panel ($mode)"
    } >/var/log/messages
    install -m 0644 "$root/standin/demoAutomation.xml" /rwm/automation.xml
}

if [ "${1:-}" = "--inside" ]; then
    mode=$2
    for d in /rwm /qmx /var/log; do mount -t tmpfs -o mode=0755 tmpfs "$d"; done
    if [ "$mode" = vnc ]; then
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        ip link set lo up
    fi
    # Qt's runtime folder: private to this run (mktemp -d makes it 0700).
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/zk47-runtime.XXXXXX)
    export XDG_RUNTIME_DIR
    lay_in_unit_files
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
    # The stand-in reads its scripting lines from the FIFO the script opened
    # as descriptor 3; the panel does not keep it.
    "$bin/standin/zkMgrStandin" --log "$rundir/standin.log" <&3 3<&- &
    engine=$!
    "$bin/zk47app" 3<&- &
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
# The mount point of the private /buildversion (an empty file).
[ -e /buildversion ] || : >/buildversion || true
# The version of this build for /buildversion: the project's version with
# two digits for the minor and patch numbers, and the commit.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bin/CMakeCache.txt" 2>/dev/null || true)
IFS=. read -r major minor patch <<<"${version:-0.0.0}"
ZK47_RUN_VERSION=$(printf '%d%02d%02d' "${major:-0}" "${minor:-0}" "${patch:-0}")
ZK47_RUN_BUILD=$(git -c safe.directory='*' -C "$root" describe --always --dirty 2>/dev/null || echo dev)
export ZK47_RUN_VERSION ZK47_RUN_BUILD

# The stand-in's log and its scripting FIFO, outside the private /tmp. The
# FIFO stays open for reading and writing on descriptor 3, so that writers
# may come and go without ending the stand-in's input.
mkdir -p "$rundir"
: >"$rundir/standin.log"
rm -f "$rundir/standin.in"
mkfifo -m 0600 "$rundir/standin.in"
# Both belong to whoever called the script through sudo, who may then write
# into the FIFO and read the log without it.
if [ -n "${SUDO_UID:-}" ]; then
    chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$rundir/standin.in" "$rundir/standin.log"
fi
exec 3<>"$rundir/standin.in"
echo "the stand-in engine's log: $rundir/standin.log"
echo "script the stand-in: type its lines here, or write them into $rundir/standin.in"

# Every background job in a process group of its own, led by the job's
# first process: one signal to the group reaches all of the job.
set -m
inner=""
forwarder=""
feeder=""
cleanup() {
    trap - EXIT INT TERM
    [ -n "$feeder" ] && { kill -TERM "$feeder" 2>/dev/null || true; }
    rm -f "$rundir/standin.in"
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

# The terminal's lines go to the stand-in. The copy runs in the script's own
# process group, which holds the terminal, and reads the script's input
# (a job without job control would read /dev/null).
{ exec 4<&0; } 2>/dev/null || exec 4</dev/null
set +m
cat <&4 >&3 4<&- &
feeder=$!
set -m
exec 4<&-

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
