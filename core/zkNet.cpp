/*
 * Runs the TCP link to the engine and reads the knob FIFO. Sends from any thread build a
 * fixed-size frame and write it under linkLock. When no link is open, a send first opens one from
 * a rotating local port and registers with *REG UPD and the auth token. A receive thread polls a
 * wake pipe, the FIFO and the socket. On each pass it reopens the FIFO, follows the engine's power
 * flag to suspend touch, and retries a lost link with growing pauses. It feeds socket bytes to a
 * frame assembler that dispatches whole frames to cmdProc. linkGen changes on every open and
 * close, so bytes from a link replaced during poll are never read.
 */
#include "zkNet.h"

#include "authToken.h"
#include "cmd.h"
#include "windowServer.h"
#include "zk.h"
#include "zkKnob.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace {

const char* const knobFifo = "/tmp/knob";
constexpr int rxChunk = 4096;

// A steady clock, so retry pauses do not jump when the wall clock is set.
int64_t monoMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Little-endian: 0x01020304 is written as bytes 04 03 02 01.
void putLe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xff);
}

} // namespace

zkNet::zkNet()
{
    token = authToken::load();
    // Without a Qt application, ws stays null and watchPower never touches the mouse.
    if (QCoreApplication::instance())
        ws = windowServer::instance();
    // If the pipe cannot be made, both ends are -1: wake() writes nothing and poll skips the slot.
    if (pipe2(wakeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        wakeFds[0] = wakeFds[1] = -1;
    // If the thread cannot start, the failure is only logged; sends still work, but nothing is
    // received or retried.
    try {
        rxThread = std::thread(&zkNet::rxLoop, this);
    } catch (const std::system_error&) {
        syslog(LOG_ERR, "failed to create rxloop\n");
    }
}

zkNet::~zkNet()
{
    stopping = true;
    // Wakes the poll so the thread sees stopping at once instead of after its timeout.
    wake();
    if (rxThread.joinable())
        rxThread.join();
    {
        std::lock_guard<std::mutex> g(linkLock);
        // With stopping set, closeLocked only closes the socket: no lost-link report, retry or
        // linkLost.
        closeLocked();
    }
    if (knobFd >= 0)
        close(knobFd);
    for (int fd : wakeFds)
        if (fd >= 0)
            close(fd);
    // Touch input suspended for power-off is given back before the object goes away.
    if (touchSuspended && ws)
        ws->resumeMouse();
}

int zkNet::conn(std::string h, int p)
{
    // Only stores the address; the first send connects. Until then keepUp stays false, so the
    // receive thread does not try.
    host = std::move(h);
    port = p;
    return 0;
}

void zkNet::buildFrame(const std::string& text, char* frame)
{
    // The whole frame is zeroed, so the bytes after the text are zero. The header holds the frame
    // type and frameSize; the text starts at headerSize and is cut to textSize - 1 characters.
    memset(frame, 0, frameSize);
    putLe32(frame, frameAssembler::textFrame);
    putLe32(frame + 4, frameSize);
    strnncpy(frame + linkFrame::headerSize, text.c_str(), textSize - 1);
}

int zkNet::send(std::string text)
{
    char frame[frameSize];
    buildFrame(text, frame);
    // Every send writes a full frameSize bytes, however short the text.
    return osSend(frame, frameSize);
}

int zkNet::osSend(char* frame, int length)
{
    std::lock_guard<std::mutex> g(linkLock);
    // A closed link is reopened on demand; a failed open fails the send with -1.
    if (sock < 0 && !connectLocked())
        return -1;
    return writeLocked(frame, length) ? length : -1;
}

bool zkNet::connected()
{
    std::lock_guard<std::mutex> g(linkLock);
    return sock >= 0;
}

// Opens a link from the next local port of the range and registers on it.
// A port that cannot be bound is skipped; after one try at every port of
// the range the send fails.
bool zkNet::connectLocked(bool quiet)
{
    // The receive thread's tries print nothing each: the loss and the
    // return of the link are one line each.
    auto say = [quiet](const char* line) {
        if (!quiet)
            puts(line);
    };
    // Only a bind failure moves to the next port. A failed socket() or connect() returns false at
    // once, so at most portCount ports are tried per call.
    for (int tries = 0; tries < portCount; ++tries) {
        say("Os net reconnect");
        sockaddr_in engine = {};
        engine.sin_family = AF_INET;
        engine.sin_port = htons(uint16_t(port));
        // The address is checked only after binding, so a host that does not parse still uses up a
        // port and fails at connect.
        bool addrOk = inet_pton(AF_INET, host.c_str(), &engine.sin_addr) == 1;
        say("zkNet: socket");
        int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) {
            say("sock fail");
            return false;
        }
        // Wraps within the range: one past the last port goes back to firstPort.
        if (++localPort >= firstPort + portCount)
            localPort = firstPort;
        if (!quiet)
            printf("zkNet: bind to port %d\n", localPort);
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_port = htons(uint16_t(localPort));
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            if (!quiet)
                syslog(LOG_ERR, "osSend: bind port %d failed with error %s", localPort, strerror(errno));
            close(s);
            continue;
        }
        if (!addrOk || ::connect(s, reinterpret_cast<sockaddr*>(&engine), sizeof engine) != 0) {
            say("connect fail");
            close(s);
            return false;
        }
        sock = s;
        // A new generation tells the receive thread this socket is not the one it polled before.
        ++linkGen;
        // From now on, a loss is followed by automatic retries in retryLink.
        keepUp = true;
        retryPauseMs = firstRetryMs;
        if (lostReported) {
            puts("zkNet: link to the engine is back");
            fflush(stdout);
            lostReported = false;
        }
        // Wakes the receive thread so it polls the new socket instead of sleeping out its timeout
        // with the old fd.
        wake();
        char frame[frameSize];
        buildFrame("*REG UPD", frame);
        // A failed write has already closed the link through writeLocked, so the caller only has
        // to return false.
        if (!writeLocked(frame, frameSize))
            return false;
        buildFrame("_AUTH " + token, frame);
        return writeLocked(frame, frameSize);
    }
    return false;
}

// Writes the whole frame or closes the link, so that the engine never
// sees a partial frame followed by the start of the next one.
bool zkNet::writeLocked(const char* frame, int length)
{
    int done = 0;
    while (done < length) {
        // MSG_NOSIGNAL turns a closed peer into EPIPE instead of SIGPIPE. A return of 0 is treated
        // as failure like an error.
        ssize_t n = ::send(sock, frame + done, size_t(length - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            closeLocked();
            return false;
        }
        done += int(n);
    }
    return true;
}

void zkNet::closeLocked()
{
    if (sock < 0)
        return;
    close(sock);
    sock = -1;
    // The generation bump makes any readSocket call that polled this fd give up.
    ++linkGen;
    if (stopping)
        return;
    if (!lostReported) {
        puts("zkNet: link to the engine lost");
        fflush(stdout);
        lostReported = true;
    }
    retryPauseMs = firstRetryMs;
    // Every loss restarts the backoff from firstRetryMs.
    nextRetryMs = monoMs() + retryPauseMs;
    wake();
    // Nobody is left to end a deferral of the engine that went away.
    if (cmdProc)
        cmdProc->linkLost();
}

// Receive thread: reopens a lost link when its pause is over. Returns the
// time until the next try in ms, or -1 when there is nothing to reopen.
int zkNet::retryLink()
{
    std::lock_guard<std::mutex> g(linkLock);
    // Nothing to do while the link is up or before the first successful connect.
    if (sock >= 0 || !keepUp)
        return -1;
    int64_t now = monoMs();
    if (now < nextRetryMs)
        return int(nextRetryMs - now);
    if (connectLocked(true))
        return -1;
    // Each failed try doubles the pause, up to longestRetryMs; the result also shortens the
    // receive thread's poll timeout.
    retryPauseMs = std::min(retryPauseMs * 2, longestRetryMs);
    nextRetryMs = now + retryPauseMs;
    return retryPauseMs;
}

void zkNet::wake()
{
    if (wakeFds[1] >= 0) {
        char b = 0;
        // One byte per wake; the receive loop drains all pending bytes at once.
        ssize_t n = write(wakeFds[1], &b, 1);
        (void)n;
    }
}

void zkNet::dispatch(zkCmd* cmd, const inboundFrame& frame, std::string* last)
{
    std::string text;
    // Text frames are remembered in last and passed to processCommand. RTA frames only trigger
    // processRtaData(nullptr). Any other type is dropped.
    if (frameAssembler::text(frame, &text)) {
        if (last)
            *last = text;
        if (cmd)
            cmd->processCommand(text);
    } else if (frame.type == frameAssembler::rtaFrame) {
        if (cmd)
            cmd->processRtaData(nullptr);
    }
}

int zkNet::knobStep(const unsigned char* bytes, int n)
{
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
        sum += bytes[i];
    // The byte sum is read as a signed 8-bit count. Bytes 1,1,1 give 3; 0xff,0xff sum to 510, low
    // byte 0xfe, giving -2; 0x80,0x80 give 0, which readKnob ignores.
    return int(int8_t(uint8_t(sum & 0xff)));
}

// Touch input is suspended while a running engine reports the power off,
// and given back when it reports the power on again. A block the engine has
// not yet made ready says nothing about the power.
bool zkNet::watchPower()
{
    // The power counts as off only when mgrRdy is non-zero and the power field is 0.
    bool off = cf && cf->mgrRdy != 0 && cf->power == 0;
    // The window server is called only when the state changes, not on every pass.
    if (off != touchSuspended && ws) {
        touchSuspended = off;
        if (off)
            ws->suspendMouse();
        else
            ws->resumeMouse();
    }
    return off;
}

void zkNet::readKnob()
{
    unsigned char bytes[10];
    ssize_t n = read(knobFd, bytes, sizeof bytes);
    if (n > 0) {
        int step = knobStep(bytes, int(n));
        if (step == 0)
            return;
        if (knob)
            knob->processKnob(step, 0);
        return;
    }
    // EAGAIN and EINTR keep the FIFO. End of file (no writer left) or any other error closes it,
    // and the next pass of rxLoop reopens it.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    close(knobFd);
    knobFd = -1;
}

void zkNet::readSocket(int fd, uint64_t gen)
{
    char bytes[rxChunk];
    ssize_t n;
    {
        std::lock_guard<std::mutex> g(linkLock);
        // The link may have been closed or replaced since poll; a stale fd is not read.
        if (gen != linkGen || sock != fd)
            return;
        // recv runs under linkLock, so a concurrent send cannot close or reuse the descriptor
        // during the read.
        n = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            closeLocked();
            // Partial frame bytes from the lost link are thrown away so they cannot prefix the
            // next link's data.
            assembler.reset();
            return;
        }
    }
    // assembledGen records which link the buffered bytes belong to; a new link starts with an
    // empty assembler.
    if (assembledGen != gen) {
        assembler.reset();
        assembledGen = gen;
    }
    // Frames are dispatched outside linkLock, so command handlers can send without blocking this
    // thread.
    bool ok = assembler.feed(bytes, size_t(n), [this](const inboundFrame& frame) {
        dispatch(cmdProc, frame, &lastText);
    });
    if (!ok) {
        std::lock_guard<std::mutex> g(linkLock);
        // A malformed stream closes the link only if it is still the one that sent the bytes.
        if (gen == linkGen)
            closeLocked();
    }
}

void zkNet::rxLoop()
{
    while (!stopping) {
        ++passes;
        if (knobFd < 0) {
            knobFd = open(knobFifo, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat sb;
            // A path that opens but is not a FIFO is closed again and reported as EINVAL.
            if (knobFd >= 0 && (fstat(knobFd, &sb) != 0 || !S_ISFIFO(sb.st_mode))) {
                close(knobFd);
                knobFd = -1;
                errno = EINVAL;
            }
            if (knobFd < 0)
                printf("fifo open %s\n", strerror(errno));
        }
        bool powerOff = watchPower();
        // The thread wakes every 300 ms, or every 10300 ms while the power is off, and sooner when
        // a link retry is due.
        int timeoutMs = powerOff ? 10300 : 300;
        int retryMs = retryLink();
        if (retryMs >= 0)
            timeoutMs = std::min(timeoutMs, retryMs);

        int fd;
        uint64_t gen;
        {
            std::lock_guard<std::mutex> g(linkLock);
            fd = sock;
            gen = linkGen;
        }
        // poll skips negative descriptors, so a missing pipe, FIFO or socket simply takes no part.
        pollfd fds[3] = {{wakeFds[0], POLLIN, 0}, {knobFd, POLLIN, 0}, {fd, POLLIN, 0}};
        int r = poll(fds, 3, timeoutMs);
        if (r < 0) {
            if (errno != EINTR)
                syslog(LOG_ERR, "BUG: select returned %d\n", errno);
            continue;
        }
        if (r == 0) {
            // A timeout only prints the power-off notice; the next pass redoes the FIFO, power and
            // retry checks.
            if (powerOff)
                printf("\n\n\npower is off\n\n");
            continue;
        }
        if (fds[0].revents) {
            char drain[64];
            // The wake pipe is non-blocking, so draining stops at EAGAIN once it is empty.
            while (read(wakeFds[0], drain, sizeof drain) > 0) {
            }
        }
        if (knobFd >= 0 && fds[1].revents)
            readKnob();
        // The fd and generation captured before poll are passed on, so readSocket can tell whether
        // the link changed meanwhile.
        if (fd >= 0 && fds[2].revents)
            readSocket(fd, gen);
    }
}
