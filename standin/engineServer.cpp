#include "engineServer.h"
#include "lineWords.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

constexpr int blockKey = 42528;
constexpr int queueKey = 42529;
constexpr int linkPort = 14500;
constexpr int firstPanelPort = 15000;
constexpr int lastPanelPort = 15009;
constexpr int ipcMode = 0660;
// A connection beyond this count is refused when it is accepted.
constexpr size_t maxConnections = 16;
constexpr size_t maxBacklog = 1 << 20;    // unsent bytes before a peer is dropped
// The poll timeout: poll cannot watch the queue, so this bounds how long a queue message waits
// before it is read.
constexpr int queuePollMs = 5;
// RTA frames go out at most every 100 ms, about ten a second, while a registered peer asks for
// them.
constexpr int rtaPeriodMs = 100;
constexpr size_t floodBytes = 64 * 1024;    // bytes of a flood put out at a time
constexpr int64_t heldDue = INT64_MAX;  // a held answer has no due time

// volatile sig_atomic_t so that requestStop can be called from a signal handler; loop checks the
// value once per round.
volatile sig_atomic_t stopRequested = 0;

// The layout msgrcv expects: the long type first, then up to 2048 bytes of text.
struct queueMsg {
    long mtype;
    char mtext[2048];
};

} // namespace

engineServer::engineServer(serverOptions options) : opt(std::move(options)) {}

// The shared block is only detached, not removed, so it and its contents remain for other
// processes.
engineServer::~engineServer()
{
    for (connection& c : conns)
        closeClient(c);
    if (listenFd >= 0)
        close(listenFd);
    if (cf)
        shmdt(cf);
}

void engineServer::requestStop()
{
    stopRequested = 1;
}

// Returns 1 when setup fails; otherwise it stays in loop until quit or a stop request, then writes
// the log counts still pending.
int engineServer::run()
{
    if (!setUp())
        return 1;
    printf("standin: ready\n");
    fflush(stdout);
    loop();
    log.flush();
    printf("standin: quit\n");
    fflush(stdout);
    return 0;
}

bool engineServer::setUp()
{
    std::string why;
    if (!log.open(opt.logPath, opt.logEach ? engineLog::form::eachMessage : engineLog::form::summarised, &why)) {
        fprintf(stderr, "standin: log %s\n", why.c_str());
        return false;
    }
    // An empty authPath falls back to the default path; a missing or invalid token does not stop
    // setup, it only makes acceptClient refuse every peer.
    std::string path = opt.authPath.empty() ? authToken::defaultPath() : opt.authPath;
    if (!token.load(path, &why))
        printf("standin: no valid token (%s): every connection is refused\n", why.c_str());
    // The block must be attached before the tables and the unit model are built on it.
    if (!attachBlock() || !openQueue() || !listenTcp())
        return false;
    tables = std::make_unique<nameTables>(cf);
    unit = std::make_unique<unitModel>(cf);
    // mgrRdy stays 0 while the block is filled and the kept automation is applied; with notReady
    // it also stays 0 afterwards.
    cf->mgrRdy = 0;
    unit->fill(*tables);
    unit->setPasswords(opt.setupPassword, opt.opPassword);
    reloadAutomation();
    cf->mgrRdy = opt.notReady ? 0 : 1;
    return true;
}

bool engineServer::attachBlock()
{
    // IPC_CREAT creates the segment when none exists under the key and otherwise opens the
    // existing one.
    int id = shmget(blockKey, shmSize, IPC_CREAT | ipcMode);
    // shmat reports failure as (void*)-1, not null, so a failed shmget is given the same value and
    // a single check covers both.
    void* p = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) {
        fprintf(stderr, "standin: shared block %d: %s\n", blockKey, strerror(errno));
        return false;
    }
    cf = static_cast<SharedConfig*>(p);
    return true;
}

bool engineServer::openQueue()
{
    // drainQueue and replaceQueue call this again, and queueId then names the new queue.
    queueId = msgget(queueKey, IPC_CREAT | ipcMode);
    if (queueId < 0)
        fprintf(stderr, "standin: queue %d: %s\n", queueKey, strerror(errno));
    return queueId >= 0;
}

bool engineServer::listenTcp()
{
    // The socket is non-blocking, so accept4 in acceptClient returns at once when no peer is
    // waiting.
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(linkPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // SO_REUSEADDR lets comeBack bind the port again right after goAway closed it, even while old
    // connections linger in TIME_WAIT.
    if (listenFd < 0 || setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd, 8) != 0) {
        fprintf(stderr, "standin: listen 127.0.0.1:%d: %s\n", linkPort, strerror(errno));
        return false;
    }
    return true;
}

void engineServer::loop()
{
    while (!quit && !stopRequested) {
        // The poll list is rebuilt each round because connections come and go; once stdin is
        // closed, its entry gets fd -1, which poll ignores.
        std::vector<pollfd> fds;
        fds.push_back({listenFd, POLLIN, 0});
        fds.push_back({stdinOpen ? 0 : -1, POLLIN, 0});
        for (connection& c : conns)
            fds.push_back({c.fd, short(POLLIN | (c.out.empty() && c.later.empty() ? 0 : POLLOUT)), 0});
        int n = poll(fds.data(), fds.size(), queuePollMs);
        // These run every round, even after a poll timeout, so the queue and the capture flag are
        // checked at least every queuePollMs; both stop while away.
        if (!away && draining)
            drainQueue();
        if (!away)
            serveCapture();
        if (n > 0) {
            if (fds[0].revents & POLLIN)
                acceptClient();
            if (fds[1].revents)
                readStdin();
            // Connection entries start at index 2, after the listener and stdin.
            size_t i = 2;
            for (connection& c : conns) {
                if (i >= fds.size() || fds[i].fd != c.fd)
                    break;  // the list changed under this round; the next poll sees it
                short r = fds[i++].revents;
                // POLLHUP and POLLERR also go to readClient, where read then returns 0 or an error
                // and the connection is closed.
                if (c.fd >= 0 && (r & (POLLIN | POLLHUP | POLLERR)))
                    readClient(c);
                if (c.fd >= 0 && (r & POLLOUT))
                    flushClient(c);
            }
        }
        // During the round a connection is only marked closed with fd -1, and it is removed here,
        // so the references used above stay valid.
        conns.remove_if([](const connection& c) { return c.fd < 0; });
        runTimers();
        log.tick();
    }
}

void engineServer::drainQueue()
{
    queueMsg m;
    for (;;) {
        // MSG_NOERROR: an oversized message is cut instead of blocking the queue.
        ssize_t n = msgrcv(queueId, &m, sizeof m.mtext, 0, IPC_NOWAIT | MSG_NOERROR);
        if (n < 0) {
            // EIDRM or EINVAL mean the queue was removed, so it is opened again under the same
            // key; any other error, an empty queue included, just ends this round's reading.
            if (errno == EIDRM || errno == EINVAL) {
                printf("standin: queue gone, opening it again\n");
                openQueue();
            }
            return;
        }
        // The text ends at the first NUL within the n bytes received, or after all n.
        std::string text(m.mtext, strnlen(m.mtext, size_t(n)));
        log.record("q", -1, text);
        onQueueText(text);
    }
}

void engineServer::acceptClient()
{
    sockaddr_in peer = {};
    socklen_t len = sizeof peer;
    int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    int port = ntohs(peer.sin_port);
    const char* why = nullptr;
    if (peer.sin_family != AF_INET || ntohl(peer.sin_addr.s_addr) >> 24 != 127)
        why = "not a local peer";
    else if (port < firstPanelPort || port > lastPanelPort)
        why = "local port outside 15000..15009";
    else if (!token.valid())
        why = "no valid token";
    else if (conns.size() >= maxConnections)
        why = "too many connections";
    if (why) {
        printf("standin: refused connection from port %d: %s\n", port, why);
        fflush(stdout);
        close(fd);
        return;
    }
    connection c;
    c.fd = fd;
    c.port = port;
    // Ids only grow, and byId also needs an open fd, so an answer that waited for a closed
    // connection cannot reach a newer one that reuses its descriptor.
    c.id = nextConnId++;
    conns.push_back(std::move(c));
}

void engineServer::readClient(connection& c)
{
    char buf[4096];
    ssize_t n = read(c.fd, buf, sizeof buf);
    // EAGAIN or EINTR leave the connection open; 0 (the peer closed) or any other error closes it.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        closeClient(c);
        return;
    }
    std::vector<linkFrame> frames;
    // Frames decoded before a framing error are still handled first. onFrame may close c, so each
    // frame is checked against fd before it is handled.
    bool ok = c.codec.feed(buf, size_t(n), frames);
    for (const linkFrame& f : frames)
        if (c.fd >= 0)
            onFrame(c, f);
    if (!ok && c.fd >= 0) {
        printf("standin: framing error from port %d, closing\n", c.port);
        fflush(stdout);
        closeClient(c);
    }
}

void engineServer::flushClient(connection& c)
{
    while (!c.out.empty() || !c.later.empty()) {
        // Each entry of later holds a frame and a repeat count, and copies go into out one at a
        // time until out reaches floodBytes. With a 1000-byte frame, 66 copies (66000 bytes) go in
        // before out passes 65536, so a large flood never sits whole in memory.
        while (c.out.size() < floodBytes && !c.later.empty()) {
            auto& next = c.later.front();
            c.out += next.first;
            if (--next.second == 0)
                c.later.pop_front();
        }
        ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full socket buffer (EAGAIN) ends the attempt, and the next POLLOUT resumes it; any
        // other error closes the connection.
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR)
                closeClient(c);
            return;
        }
        c.out.erase(0, size_t(n));
    }
}

// The connection is marked closed with fd -1 rather than erased, so a caller holding a reference
// can check fd; loop removes it later. Stage 0 keeps broadcast from choosing it.
void engineServer::closeClient(connection& c)
{
    if (c.fd >= 0)
        close(c.fd);
    c.fd = -1;
    c.stage = 0;
    c.later.clear();
}

void engineServer::refuse(connection& c, const std::string& why)
{
    printf("standin: refused port %d: %s\n", c.port, why.c_str());
    fflush(stdout);
    closeClient(c);
}

void engineServer::onFrame(connection& c, const linkFrame& f)
{
    // A binary frame is logged by its type only; before registration it gets the connection
    // refused, and after registration it is ignored.
    std::string text = f.isText() ? f.text : "<frame type " + std::to_string(f.type) + ">";
    log.record("tcp", c.port, text);
    // Stage 0 waits for "*REG UPD", stage 1 for "_AUTH" with a matching token, and stage 2 is
    // registered; any other first or second frame closes the connection.
    if (c.stage == 0) {
        if (f.isText() && text == "*REG UPD")
            c.stage = 1;
        else
            refuse(c, "first frame is not *REG UPD");
    } else if (c.stage == 1) {
        if (f.isText() && firstWord(text) == "_AUTH" && token.matches(afterFirstWord(text)))
            onRegistered(c);
        else
            refuse(c, "wrong or missing _AUTH");
    } else if (f.isText()) {
        onLinkText(c, text);
    }
}

// The panel clears the fader and the channel names when it starts; the
// engine writes them again once the panel has registered. "STS READY"
// answers the registration like a request named "_AUTH" ("hold _AUTH"
// keeps it back until "answer _AUTH").
void engineServer::onRegistered(connection& c)
{
    // The stage is set first so that the registered connection already receives the broadcasts
    // that follow.
    c.stage = 2;
    unit->rewritePanelFields();
    request("_AUTH", c.id);
}

void engineServer::onLinkText(connection& c, const std::string& text)
{
    std::string verb = firstWord(text);
    std::string args = afterFirstWord(text);
    // Whole-text matches are checked before the verbs, so "*REG RTA" never reaches the name
    // tables.
    if (text == "*REG RTA") {
        c.rta = true;
    } else if (text == "*UNREG RTA") {
        c.rta = false;
    } else if (verb == "_PWSETUP") {
        unit->setSetupPassword(args);
    } else if (verb == "_PWOP") {
        unit->setOpPassword(args);
    } else if (verb == "AUTOUT") {
        long v;
        // Parsed as hexadecimal, so "AUTOUT 1f" sets 0x1f; a text parseInt rejects leaves autOut
        // unchanged.
        if (parseInt(args, 16, &v))
            autOut = uint32_t(v);
    } else if (verb == "LOADAUT") {
        // AUTCHANGED follows as the answer: at once, or late by "delay LOADAUT ms".
        if (loadAutomation(args))
            request(text, c.id);
    } else if (verb == "DIRACCOEF" && firstWord(args) == "DELETE") {
        std::string name = afterFirstWord(args);
        // Removes every entry with that name, duplicates included; an unknown name changes
        // nothing.
        diracSets.erase(std::remove(diracSets.begin(), diracSets.end(), name), diracSets.end());
    } else if (isRequest(text)) {
        request(text, c.id);
    } else {
        std::string why;
        // Everything else goes to the name tables: an applied change is announced to every
        // registered peer, a refusal is printed, and any other result is dropped silently.
        nameTables::result r = tables->apply(verb, args, &why);
        if (r == nameTables::applied) {
            configChanged();
        } else if (r == nameTables::refused) {
            printf("standin: refused %s: %s\n", verb.c_str(), why.c_str());
            fflush(stdout);
        }
    }
}

void engineServer::onQueueText(const std::string& text)
{
    if (isRequest(text)) {
        // Queue requests carry connection id 0 in place of a sender.
        request(text, 0);
    } else if (text == "^FORMAT") {
        if (tables->formatSelected())
            configChanged();
    } else if (text == "^PROFILE" || text == "^EQSET") {
        configChanged();
    } else if (tables->setCommand(text)) {
        // kept in the block; the panel shows it at its next refresh
    } else if (text == "^SERIAL2") {
        notePort();
    } else if (text == "^FADER") {
        unit->keepFader();
    } else if (text == "^CHANNAMES") {
        unit->keepChannelNames();
    } else if (text == "^POWER 0" || text == "^POWER 1") {
        // Only recorded (with its time, in the log): a stand-in that acted
        // on it would blank the panel under the test that sent it.
    } else if (firstWord(text) == "_PINKNOISE") {
        // The channel mask of the test signal; "OFF" stops it.
        const std::string arg = afterFirstWord(text);
        long v = 0;
        if (arg == "OFF")
            cf->pinkNoise = 0;
        else if (parseInt(arg, 10, &v))
            cf->pinkNoise = uint32_t(v);
    }
    if (followed.count(text))
        configChanged();
}

bool engineServer::isRequest(const std::string& text) const
{
    return unitModel::answersInBlock(text) || text == "AUTIN" || text == "DIRACCOEF LIST";
}

// What "hold" and "delay" name: the request as sent, or its first word.
std::string engineServer::replyTarget(const std::string& text) const
{
    // A delay set for the exact text takes precedence over one set for its first word: with a
    // delay only for "LOADAUT", the text "LOADAUT /tmp/a.xml" maps to "LOADAUT".
    if (delays.count(text))
        return text;
    return firstWord(text);
}

void engineServer::request(const std::string& text, uint64_t connId)
{
    auto it = delays.find(replyTarget(text));
    if (it == delays.end())
        answerNow(text, connId);
    else
        pending.push_back({it->second >= 0 ? engineLog::nowMs() + it->second : heldDue, text, connId});
}

void engineServer::answerNow(const std::string& text, uint64_t connId)
{
    // The answer to "_AUTH" goes only to the connection that registered, while LOADAUT's
    // AUTCHANGED goes to every registered peer.
    if (text == "_AUTH") {
        if (connection* c = byId(connId))
            sendTo(*c, frameCodec::encodeText("STS READY"));
        return;
    }
    if (firstWord(text) == "LOADAUT") {
        broadcast(frameCodec::encodeText("AUTCHANGED"));
        return;
    }
    // Requests that the unit model answers end here.
    if (unit->answer(text))
        return;
    connection* c = byId(connId);
    // The sender may have closed while its answer waited; the answer is then dropped.
    if (!c)
        return;
    char line[128];
    if (text == "AUTIN") {
        const uint32_t in = autInScripted ? autIn : autOut;
        // The 32-bit value goes out as its low and high 16-bit halves in hex, so 0x12345 gives
        // "2345 1"; unless autIn is scripted, the value last set by AUTOUT is echoed.
        snprintf(line, sizeof line, "AUTIN 0 0 0 %x %x", in & 0xffff, (in >> 16) & 0xffff);
        sendTo(*c, frameCodec::encodeText(line));
    } else if (text == "DIRACCOEF LIST") {
        std::string list = "DIRACCOEF LIST ";
        // Each name is followed by a comma, so two sets give "DIRACCOEF LIST a,b,"; a scripted
        // reply replaces the whole list.
        for (const std::string& name : diracSets)
            list += name + ",";
        if (diracScripted)
            list = diracReply.empty() ? "DIRACCOEF" : "DIRACCOEF " + diracReply;
        sendTo(*c, frameCodec::encodeText(list));
    }
}

bool engineServer::loadAutomation(const std::string& path)
{
    automationContent got;
    std::string why;
    bool ok = automation.load(path, &got, &why);
    takeAutomation(got, ok, path, why);
    return ok;
}

// At the start the engine runs the automation it kept, when it kept one.
void engineServer::reloadAutomation()
{
    // Without a kept file nothing is logged; a file that exists but cannot be read or parsed is
    // logged as refused.
    if (access(automation.persistentPath.c_str(), F_OK) != 0)
        return;
    automationContent got;
    std::string why;
    bool ok = automation.reload(&got, &why);
    takeAutomation(got, ok, automation.persistentPath, why);
}

// Notes what a file holds; a file taken gives the manual screen its
// captions (every entry of the table, those past the screen's slots empty).
void engineServer::takeAutomation(const automationContent& got, bool ok, const std::string& path,
                                  const std::string& why)
{
    for (const std::string& n : got.notes)
        log.record("aut", -1, n);
    log.record("aut", -1, ok ? "loaded " + path : "refused " + path + ": " + why);
    if (!ok)
        return;
    // The whole caption table is cleared first, so no caption of an earlier file survives,
    // including entries past buttonSlots.
    memset(cf->autButtonLabels, 0, sizeof cf->autButtonLabels);
    for (size_t slot = 0; slot < got.labels.size(); ++slot) {
        const std::string& text = got.labels[slot];
        if (text.empty())
            continue;
        // Copied without a terminator, so a caption of labelBytes (40 bytes) fills its entry
        // completely.
        memcpy(cf->autButtonLabels[slot], text.data(), std::min(text.size(), sizeof cf->autButtonLabels[slot]));
        log.record("aut", -1, "button " + std::to_string(slot) + " " + text);
    }
}

// While the panel's capture flag is up, the scripted serial data arrives:
// the data field gets it (zero-filled behind it, no terminator when it
// takes all 40 bytes) and the word its length. Noted once per capture,
// with whether the panel had cleared both fields before raising the flag.
void engineServer::serveCapture()
{
    // Read with acquire order, so writes made before a release store of the flag are visible to
    // the checks below.
    const int32_t flag = __atomic_load_n(&cf->serialCapture, __ATOMIC_ACQUIRE);
    // Any value other than 1 re-arms captureWritten, so the next raising of the flag is served
    // again.
    if (flag != 1) {
        captureWritten = false;
        return;
    }
    if (captureWritten)
        return;
    captureWritten = true;
    bool clean = cf->serialCaptureWord == 0;
    for (char c : cf->serialCaptureData)
        clean = clean && c == 0;
    log.record("serial", -1, clean ? "capture start" : "capture start over old data");
    // With no scripted bytes, only the start is logged and both fields stay as the panel left
    // them.
    if (captureBytes.empty())
        return;
    memset(cf->serialCaptureData, 0, sizeof cf->serialCaptureData);
    memcpy(cf->serialCaptureData, captureBytes.data(), captureBytes.size());
    cf->serialCaptureWord = int32_t(captureBytes.size());
}

// "^SERIAL2": the engine takes the port settings as they are now.
void engineServer::notePort()
{
    log.record("serial", -1,
               "port " + std::to_string(cf->serialBaud) + " " + std::to_string(cf->serialDataBits) + " " +
                   std::to_string(cf->serialParity) + " mode " + std::to_string(cf->serialMode));
}

// "autbutton names|macros|labels <slot> [text]": one entry of the old button
// tables or of the manual screen's captions; no text empties it.
bool engineServer::setButtonTable(const std::string& arg)
{
    std::string table = firstWord(arg);
    std::string rest = afterFirstWord(arg);
    long slot;
    // Slots 0..31 are accepted for all three tables; "autbutton labels 5 Go" sets entry 5 of the
    // caption table.
    if (!parseInt(firstWord(rest), 10, &slot) || slot < 0 || slot >= 32)
        return false;
    char (*entries)[40] = table == "names"    ? cf->autButtonNames
                          : table == "macros" ? cf->autButtonMacros
                          : table == "labels" ? cf->autButtonLabels
                                              : nullptr;
    if (!entries)
        return false;
    std::string text = afterFirstWord(rest);
    // Cleared, then copied without a terminator, so a 40-byte text fills the entry and a longer
    // one is cut to 40 bytes.
    memset(entries[slot], 0, sizeof entries[slot]);
    memcpy(entries[slot], text.data(), std::min(text.size(), sizeof entries[slot]));
    return true;
}

void engineServer::configChanged()
{
    unit->followSource();
    broadcast(frameCodec::encodeText("CONFIGCHANGED"));
}

engineServer::connection* engineServer::byId(uint64_t id)
{
    // Only open connections match, so an answer for a closed one finds nothing.
    for (connection& c : conns)
        if (c.id == id && c.fd >= 0)
            return &c;
    return nullptr;
}

void engineServer::sendTo(connection& c, const std::string& frame)
{
    if (c.fd < 0)
        return;
    // While a flood is still queued, a new frame joins the end of later instead of out, so it goes
    // out after the flood and the order is kept.
    if (c.later.empty())
        c.out += frame;
    else
        c.later.emplace_back(frame, 1);
    flushClient(c);
    // A peer that still leaves more than maxBacklog (1 MiB) unsent after the flush is dropped.
    if (c.fd >= 0 && c.out.size() > maxBacklog) {
        printf("standin: port %d does not read, closing\n", c.port);
        closeClient(c);
    }
}

void engineServer::broadcast(const std::string& frame, bool rtaOnly)
{
    for (connection& c : conns)
        if (c.stage == 2 && (!rtaOnly || c.rta))
            sendTo(c, frame);
}

void engineServer::runTimers()
{
    int64_t now = engineLog::nowMs();
    std::vector<pendingAnswer> due;
    // Answers not yet due stay in front, in their order; the due ones are copied out and erased
    // before any is answered, then answered in the order asked.
    auto split = std::stable_partition(pending.begin(), pending.end(),
                                       [now](const pendingAnswer& p) { return p.due > now; });
    due.assign(split, pending.end());
    pending.erase(split, pending.end());
    for (const pendingAnswer& p : due)
        answerNow(p.request, p.connId);

    bool anyRta = std::any_of(conns.begin(), conns.end(),
                              [](const connection& c) { return c.stage == 2 && c.rta; });
    // RTA advances only while some registered peer asks for it, at most once per rtaPeriodMs, with
    // the next step measured from this round's time.
    if (anyRta && now >= nextRta) {
        nextRta = now + rtaPeriodMs;
        unit->stepRta();
        broadcast(frameCodec::encodeRta(cf->rtaBands, 31), true);
    }
}

// "answer X": the answers held for X go out now, in the order asked.
void engineServer::releaseHeld(const std::string& target)
{
    int64_t now = engineLog::nowMs();
    // Only held answers (due INT64_MAX) for that target match; setting due to now lets the next
    // runTimers send them in their original order.
    for (pendingAnswer& p : pending)
        if (p.due == heldDue && replyTarget(p.request) == target)
            p.due = now;
}

// As if the engine were killed: every link drops, nobody listens and the
// notice queue is no longer read. The shared block stays.
void engineServer::goAway()
{
    // Calling it twice does nothing more.
    if (away)
        return;
    for (connection& c : conns)
        closeClient(c);
    if (listenFd >= 0)
        close(listenFd);
    listenFd = -1;
    // The block stays attached and the queue keeps filling unread, since loop skips drainQueue and
    // serveCapture while away.
    away = true;
    printf("standin: stopped\n");
    fflush(stdout);
}

// As if the engine were started again: it listens and reads the queue.
void engineServer::comeBack()
{
    if (!away)
        return;
    if (!listenTcp())
        return;
    away = false;
    printf("standin: started\n");
    fflush(stdout);
}

// The queue is removed, with what it holds, and made again.
bool engineServer::replaceQueue()
{
    // Removing the queue drops any unread messages; openQueue then creates a new one under the
    // same key.
    msgctl(queueId, IPC_RMID, nullptr);
    return openQueue();
}

void engineServer::readStdin()
{
    char buf[1024];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) {
        stdinOpen = false;
        return;
    }
    stdinBuf.append(buf, size_t(n));
    size_t nl;
    // Input is cut into lines; a partial line waits in stdinBuf for the rest, and a CRLF ending
    // loses its CR.
    while ((nl = stdinBuf.find('\n')) != std::string::npos) {
        std::string line = stdinBuf.substr(0, nl);
        stdinBuf.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        control(line);
        // Every line, handled or not, is answered with a running count, so whoever sent the line
        // can tell when it has been processed.
        printf("standin: done %u\n", ++controlCount);
        fflush(stdout);
    }
}

} // namespace standin
