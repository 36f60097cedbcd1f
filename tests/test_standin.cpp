// The stand-in engine as a running program: the link's handshake and its
// refusals, the scripting lines and their list, the queue log (each message,
// or the meter requests counted), the requests answered in the shared block
// and the captions it takes from its automation file.
#include "sandboxTest.h"
#include "standinEngine.h"
#include "standin/automationStore.h"
#include "standin/frameCodec.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using standin::frameCodec;
using standin::linkFrame;

namespace {

// Upper bound for every wait below; a passing run returns as soon as the awaited thing happens, so
// only a failure costs the full time.
constexpr int waitMs = 5000;

// A bare TCP client that plays the panel's side of the link.
class rawClient {
public:
    explicit rawClient(int localPort)
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        // Lets a port used by an earlier client in the same run be bound again.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(localPort);
        bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        a.sin_port = htons(14500);
        connected = bound && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~rawClient()
    {
        // Reset rather than linger, so the same local port is free again at once.
        linger off = {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        close(fd);
    }
    bool send(const std::string& text) { return sendRaw(frameCodec::encodePanelText(text)); }
    // A refused peer may already be gone: the caller judges by the answers.
    bool sendRaw(const std::string& bytes)
    {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE, which would end the test binary.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // Registration comes before authentication, since the AuthFirst and MissingAuth cases are
    // refused; send results are ignored and the answers decide.
    void registerWith(const std::string& token)
    {
        send("*REG UPD");
        send("_AUTH " + token);
    }
    // Next frame, or nullopt on timeout or end of stream.
    std::optional<linkFrame> next(int timeoutMs = waitMs)
    {
        // The deadline is fixed once, so several partial reads together still wait no longer than
        // timeoutMs.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (frames.empty()) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               end - std::chrono::steady_clock::now()).count());
            pollfd p = {fd, POLLIN, 0};
            // A timeout or poll error returns nullopt without setting eof, so closedByPeer can
            // tell silence from a closed stream.
            if (left <= 0 || poll(&p, 1, left) <= 0)
                return std::nullopt;
            char buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            // A read of 0 means the peer closed; eof stays set for later calls.
            if (n <= 0) {
                eof = true;
                return std::nullopt;
            }
            // raw keeps every byte received, which lets tests check that a refused or unregistered
            // peer got nothing. The loop reads again until the codec has produced at least one
            // whole frame.
            raw.append(buf, size_t(n));
            codec.feed(buf, size_t(n), frames);
        }
        // Frames come out in the order they arrived.
        linkFrame f = frames.front();
        frames.erase(frames.begin());
        return f;
    }
    // Next text frame whose text is not an analyser frame; skips nothing else.
    std::string nextText()
    {
        auto f = next();
        return f ? f->text : "<none>";
    }
    bool closedByPeer(int timeoutMs = waitMs)
    {
        // Drains frames until the stream ends; returns false if the peer stays connected and
        // silent for timeoutMs.
        while (!eof && next(timeoutMs)) {
        }
        return eof;
    }
    int fd;
    bool bound = false, connected = false, eof = false;
    std::string raw;

private:
    frameCodec codec;
    std::vector<linkFrame> frames;
};

// Flags 0 only open an existing queue, so this returns -1 if no queue exists under that key. Text
// beyond 4096 bytes is cut, and the size given to msgsnd counts only the text, not mtype.
int queueSend(const std::string& text, long type = 1)
{
    struct {
        long mtype;
        char mtext[4096];
    } m;
    m.mtype = type;
    size_t n = std::min(text.size(), sizeof m.mtext);
    memcpy(m.mtext, text.data(), n);
    int q = msgget(42529, 0);
    return q < 0 ? -1 : msgsnd(q, &m, n, 0);
}

// Polls pred every 2 ms until it holds or timeoutMs has passed.
template <class Pred>
bool eventually(Pred pred, int timeoutMs = waitMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A file that cannot be read gives an empty string, which the find-based checks treat as not
// found.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StandinProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (!sandbox::active())
            GTEST_SKIP() << "needs the private namespaces (root)";
        token = testAuthToken();
        // The engine gets its arguments and log form from the two virtual hooks, so subclasses
        // change only those; cf is the engine's block as this process sees it.
        engine = std::make_unique<standinEngine>(extraArgs(), logForm());
        cf = engine->block();
        ASSERT_NE(cf, nullptr);
    }
    virtual std::vector<std::string> extraArgs() { return {}; }
    virtual standinEngine::logForm logForm() { return standinEngine::logForm::eachMessage; }
    // A client registered from port 15001 that has seen its "STS READY".
    std::unique_ptr<rawClient> panel(int port = 15001)
    {
        // The checks are EXPECTs, so a failed handshake is reported while the test goes on with
        // the client it got.
        auto c = std::make_unique<rawClient>(port);
        EXPECT_TRUE(c->connected);
        c->registerWith(token);
        EXPECT_EQ(c->nextText(), "STS READY");
        return c;
    }
    // Every message sent before this one has been handled once it is logged.
    void sync(const std::string& channel)
    {
        // Each marker carries a new number, so a wait never matches an earlier sync's marker. The
        // "tcp" channel goes through syncClient, which the test must set first.
        std::string marker = "^SYNC" + std::to_string(++syncs);
        if (channel == "q")
            ASSERT_EQ(queueSend(marker), 0);
        else
            syncClient->send(marker);
        ASSERT_TRUE(engine->waitMessage(marker, waitMs, channel));
    }
    std::string token;
    std::unique_ptr<standinEngine> engine;
    SharedConfig* cf = nullptr;
    rawClient* syncClient = nullptr;
    int syncs = 0;
};

} // namespace

TEST_F(StandinProgram, FillsAPlausibleUnitAndRegistersThePanel)
{
    EXPECT_EQ(cf->mgrRdy, 1);
    EXPECT_EQ(cf->mgrRunning, 0);
    EXPECT_EQ(cf->power, 1);
    EXPECT_EQ(cf->systemOk, 1);
    EXPECT_EQ(cf->numChans, 16);
    EXPECT_EQ(cf->numOutputs, 16);
    EXPECT_EQ(cf->unitChans, 16);
    EXPECT_NE(cf->vuEnable, 0);
    EXPECT_NE(cf->vuReady, 0);
    EXPECT_NE(std::string(cf->version).find("\nVER_DATE "), std::string::npos);
    EXPECT_STRNE(cf->formatNames[0], "");
    EXPECT_STREQ(cf->fmtButtons[0], cf->formatNames[0]);
    EXPECT_STREQ(cf->format, cf->formatNames[0]);
    EXPECT_STRNE(cf->profileNames[0], "");
    EXPECT_STRNE(cf->eqSetNames[0], "");
    EXPECT_NE(cf->boards[0].id, 0);

    // What the panel clears when it starts comes back on registration.
    cf->fader = 101;
    for (auto& name : cf->chanNames)
        name[0] = 0;
    // Registration must bring back a fader of at most 100 and the first channel name that was just
    // cleared.
    auto c = panel(15001);
    EXPECT_LE(cf->fader, 100);
    EXPECT_STREQ(cf->chanNames[0], "L");

    auto reg = engine->waitMessage("*REG UPD", waitMs, "tcp");
    ASSERT_TRUE(reg);
    // The log entry carries the peer's source port.
    EXPECT_EQ(reg->port, 15001);
    EXPECT_TRUE(engine->waitMessage("_AUTH ***", waitMs, "tcp"));
    // The token is shown masked in the log line and must not appear anywhere in the log file.
    EXPECT_EQ(fileText(engine->logPath()).find(token), std::string::npos) << "token in the log";
}

struct refusalCase {
    const char* name;
    int port;
    std::vector<std::string> frames;    // "%T" stands for the token
};

void PrintTo(const refusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class StandinRefusal : public StandinProgram, public testing::WithParamInterface<refusalCase> {};

TEST_P(StandinRefusal, ClosesTheConnectionAndSaysWhy)
{
    const refusalCase& c = GetParam();
    rawClient client(c.port);
    // Only bind is required. Frames go out only when the connection was made, and the test then
    // waits for the stream to end either way.
    ASSERT_TRUE(client.bound);
    if (client.connected)
        for (std::string f : c.frames) {
            size_t at = f.find("%T");
            // Only the first "%T" is replaced, so "%Tx" becomes the real token with one extra
            // character.
            if (at != std::string::npos)
                f.replace(at, 2, token);
            client.send(f);
        }
    EXPECT_TRUE(client.closedByPeer());
    EXPECT_EQ(client.raw.find("STS READY"), std::string::npos) << "a refused peer got data";
    EXPECT_TRUE(engine->process().waitLine("refused", waitMs)) << engine->process().output();
    // The stand-in still serves a proper panel afterwards.
    auto ok = panel(15009);
}

// 14999 and 15010 lie just outside the accepted ports; every other case uses a port inside them,
// so only its frames cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Handshake, StandinRefusal,
    testing::Values(refusalCase{"PortBelowRange", 14999, {"*REG UPD", "_AUTH %T"}},
                    refusalCase{"PortAboveRange", 15010, {"*REG UPD", "_AUTH %T"}},
                    refusalCase{"WrongToken", 15002, {"*REG UPD", "_AUTH zzzzzz"}},
                    refusalCase{"TokenWithExtra", 15003, {"*REG UPD", "_AUTH %Tx"}},
                    refusalCase{"MissingAuth", 15004, {"*REG UPD", "PWOP"}},
                    refusalCase{"AuthFirst", 15005, {"_AUTH %T", "*REG UPD"}},
                    refusalCase{"NoRegistration", 15006, {"SERIALNO"}}),
    [](const testing::TestParamInfo<refusalCase>& i) { return std::string(i.param.name); });

TEST_F(StandinProgram, AFramingErrorClosesOnlyThatConnection)
{
    auto good = panel(15001);
    auto bad = panel(15002);
    bad->sendRaw(std::string("\x03\x04\0\0\0\x10\0\0", 8));   // 4096 bytes claimed
    EXPECT_TRUE(bad->closedByPeer());
    // The good panel still receives a later broadcast, so only the connection that broke the
    // framing was closed.
    engine->control("send STILL HERE");
    EXPECT_EQ(good->nextText(), "STILL HERE");
}

TEST_F(StandinProgram, ScriptingLinesReachEveryRegisteredPanel)
{
    auto a = panel(15001);
    auto b = panel(15002);
    rawClient unregistered(15003);
    // This peer never authenticates, so it must get none of the broadcasts below; the close step
    // checks that its raw bytes stay empty.
    unregistered.send("*REG UPD");

    engine->control("send CONFIGCHANGED");
    for (rawClient* c : {a.get(), b.get()}) {
        auto f = c->next();
        ASSERT_TRUE(f);
        // The test expects type 1027 for send, 0 for send0 and 8201 for the frame from rta.
        EXPECT_EQ(f->type, 1027u);
        EXPECT_EQ(f->text, "CONFIGCHANGED");
    }

    engine->control("send0 WRN Check fans");
    auto f = a->next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 0u);
    EXPECT_EQ(f->text, "WRN Check fans");

    engine->control("rta");
    f = a->next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 8201u);
    // 8 + 4 * 31 = 132 bytes, and every band in the block must lie between -2000 and 0.
    EXPECT_EQ(f->length, 8u + 4 * 31);
    for (int band : cf->rtaBands) {
        EXPECT_GE(band, -2000);
        EXPECT_LE(band, 0);
    }

    // Raw bytes go out as they stand: here one frame split over two lines.
    size_t before = a->raw.size();
    engine->control("raw 03 04 00 00 0e 00 00 00");
    engine->control("raw 53 43 52 20 4f 4e");
    f = a->next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "SCR ON");
    EXPECT_EQ(a->raw.substr(before), std::string("\x03\x04\0\0\x0e\0\0\0SCR ON", 14));

    engine->control("raw 0g");
    EXPECT_TRUE(engine->process().waitLine("bad command \"raw 0g\"", waitMs));

    engine->control("ready 0");
    EXPECT_EQ(cf->mgrRdy, 0);
    engine->control("power 0");
    EXPECT_EQ(cf->power, 0);
    engine->control("power 1");
    EXPECT_EQ(cf->power, 1);

    // close drops every connection, registered or not.
    engine->control("close");
    EXPECT_TRUE(a->closedByPeer());
    EXPECT_TRUE(b->closedByPeer());
    EXPECT_TRUE(unregistered.closedByPeer());
    EXPECT_EQ(unregistered.raw, "") << "nothing is sent before registration";

    // quit ends the process with exit status 0.
    engine->process().writeLine("quit");
    EXPECT_EQ(engine->process().wait(waitMs), 0);
}

TEST_F(StandinProgram, LogsEveryQueueMessageAndSurvivesOversizedOnes)
{
    ASSERT_EQ(queueSend("^SSMODE"), 0);
    ASSERT_EQ(queueSend(std::string(3000, 'x')), 0);    // longer than a message may be
    ASSERT_EQ(queueSend("_MUTED 0"), 0);
    ASSERT_EQ(queueSend("line\nbreak"), 0);
    // Waiting for the third message and then for the fourth means all four are logged before the
    // count is checked; queue entries carry port -1.
    auto e = engine->waitMessage("_MUTED 0", waitMs, "q");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->port, -1);
    std::vector<engineLogEntry> log = engine->log();
    // The newline is logged escaped as \x0a, so each entry stays one line of the log.
    ASSERT_TRUE(engine->waitMessage("line\\x0abreak", waitMs, "q"));
    log = engine->log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].text, "^SSMODE");
    // 3000 bytes come back as 2048, and the later messages still arrive.
    EXPECT_EQ(log[1].text, std::string(2048, 'x')) << "cut, not stuck";
    EXPECT_LE(log[0].ms, log[3].ms);
}

TEST_F(StandinProgram, AnswersInTheBlockWithTheFlagSetLast)
{
    // Meter levels: -1 is no level the engine ever writes.
    for (int round = 0; round < 20; ++round) {
        // Each round sets every level to -1 and clears the flag before the request. Once the flag
        // is seen with acquire ordering, every level must already be written, so a flag set before
        // the levels fails here; twenty rounds give a wrong order more chances to show.
        for (int i = 0; i < 16; ++i)
            cf->vuLevels[i] = cf->vuStates[i] = -1;
        __atomic_store_n(&cf->vuReady, 0, __ATOMIC_SEQ_CST);
        ASSERT_EQ(queueSend("^READVU"), 0);
        ASSERT_TRUE(eventually([&] { return __atomic_load_n(&cf->vuReady, __ATOMIC_ACQUIRE) != 0; }));
        for (int i = 0; i < 16; ++i) {
            EXPECT_GE(cf->vuLevels[i], 0) << "flag seen before level " << i;
            EXPECT_LE(cf->vuLevels[i], 80);
            EXPECT_GE(cf->vuStates[i], 2) << "no clip mark in normal play";
        }
    }

    // A pointer to member names each request's flag, so one loop clears it, sends the request,
    // waits and checks. ^HDMISTAT and ^HDMIEDID share hdmiReplyReady, which is cleared before each
    // of them.
    struct flagged {
        const char* request;
        int32_t SharedConfig::*flag;
        std::function<bool()> answered;
    } rows[] = {
        {"^AZDATA", &SharedConfig::azReady,
         [&] { for (auto& row : cf->azData) for (uint8_t v : row) if (v) return true; return false; }},
        {"^HDMISTAT", &SharedConfig::hdmiReplyReady, [&] { return cf->hdmiVActive == 1080; }},
        {"^HDMIEDID", &SharedConfig::hdmiReplyReady,
         [&] { return fileText("/tmp/edid.txt").find("00 ff ff ff ff ff ff 00") != std::string::npos; }},
    };
    for (const flagged& r : rows) {
        cf->*r.flag = 0;
        ASSERT_EQ(queueSend(r.request), 0);
        ASSERT_TRUE(eventually([&] { return __atomic_load_n(&(cf->*r.flag), __ATOMIC_ACQUIRE) != 0; }))
            << r.request;
        // answered checks the reply itself: some nonzero azData byte, an hdmiVActive of 1080, or
        // the expected text in /tmp/edid.txt.
        EXPECT_TRUE(r.answered()) << r.request;
    }
}

TEST_F(StandinProgram, AnswersWithoutAFlagBeforeTheNextMessage)
{
    auto c = panel();
    syncClient = c.get();
    // These replies set no ready flag. The fields are emptied first, and a sync marker sent after
    // them on the same link tells when they have been handled.
    cf->serialNo[0] = cf->pwSetup[0] = cf->pwOp[0] = 0;
    cf->ethLinkUp = 0;
    cf->projLevelReadings[0] = 0;
    c->send("SERIALNO");
    c->send("_PWSETUP 4321");
    c->send("PWSETUP");
    c->send("PWOP");
    sync("tcp");
    EXPECT_STREQ(cf->serialNo, "470123");
    // After _PWSETUP 4321 and then PWSETUP, pwSetup holds 4321, PWOP answers "-", and the log
    // shows the password only as ***.
    EXPECT_STREQ(cf->pwSetup, "4321") << "the new password is kept";
    EXPECT_STREQ(cf->pwOp, "-");
    EXPECT_TRUE(engine->waitMessage("_PWSETUP ***", waitMs));
    EXPECT_EQ(fileText(engine->logPath()).find("4321"), std::string::npos) << "password in the log";

    ASSERT_EQ(queueSend("^NETSTATS"), 0);
    ASSERT_EQ(queueSend("^READPROJLEVEL"), 0);
    // The queue requests get their own sync on the queue channel.
    sync("q");
    EXPECT_EQ(cf->ethLinkUp, 1);
    EXPECT_GT(cf->projLevelReadings[0], 0);
}

TEST_F(StandinProgram, HeldAndDelayedRequests)
{
    auto c = panel();
    syncClient = c.get();
    // hold keeps ^READVU unanswered until answer lifts it. The sync proves the request was
    // handled, so an unchanged vuReady means it was held.
    engine->control("hold ^READVU");
    cf->vuReady = 0;
    ASSERT_EQ(queueSend("^READVU"), 0);
    sync("q");
    EXPECT_EQ(cf->vuReady, 0) << "held";

    engine->control("answer ^READVU");
    ASSERT_EQ(queueSend("^READVU"), 0);
    sync("q");
    EXPECT_EQ(cf->vuReady, 1);

    // With an 800 ms delay, the sync right after still finds the serial empty, and it must appear
    // within waitMs.
    engine->control("delay SERIALNO 800");
    cf->serialNo[0] = 0;
    c->send("SERIALNO");
    sync("tcp");
    EXPECT_STREQ(cf->serialNo, "") << "not yet";
    EXPECT_TRUE(eventually([&] { return cf->serialNo[0] != 0; }));

    // nextText waits up to waitMs, so the AUTIN reply is caught even 300 ms late.
    engine->control("delay AUTIN 300");
    c->send("AUTOUT 1a0005");
    c->send("AUTIN");
    EXPECT_EQ(c->nextText(), "AUTIN 0 0 0 5 1a") << "the inputs read back the outputs, late";
    engine->control("answer AUTIN");
    c->send("AUTIN");
    EXPECT_EQ(c->nextText(), "AUTIN 0 0 0 5 1a");
}

TEST_F(StandinProgram, NameVerbsChangeTheTablesAndAnnounceIt)
{
    auto c = panel();
    syncClient = c.get();
    std::string first = cf->formatNames[0];
    // The first format is copied under the name "Test Copy", which must then be found in
    // formatNames.
    c->send("FORMATADD " + first + ",Test Copy");
    EXPECT_EQ(c->nextText(), "CONFIGCHANGED");
    bool found = false;
    for (auto& name : cf->formatNames)
        found |= std::string(name) == "Test Copy";
    EXPECT_TRUE(found);

    c->send("FORMATDEL " + std::string(cf->format));    // the current one: refused
    c->send("FORMAT Test Copy");
    EXPECT_EQ(c->nextText(), "CONFIGCHANGED");
    EXPECT_STREQ(cf->format, "Test Copy");
    EXPECT_TRUE(engine->process().waitLine("refused FORMATDEL", waitMs));

    // The panel picks a format itself and tells the queue.
    strcpy(cf->format, "Analog");
    ASSERT_EQ(queueSend("^FORMAT"), 0);
    EXPECT_EQ(c->nextText(), "CONFIGCHANGED");
    EXPECT_EQ(cf->source, 1) << "the analog format's source";

    c->send("DIRACCOEF DELETE Room B");
    c->send("DIRACCOEF LIST");
    // Room B is gone from the list, which keeps its trailing comma.
    EXPECT_EQ(c->nextText(), "DIRACCOEF LIST Room A,Flat,");
}

// The input status follows the kind of source the chosen format plays, the
// unit has an auditorium name, and a script line turns on the "<More>" button.
TEST_F(StandinProgram, InputStatusFollowsTheSourceAndTheMoreButtonIsScripted)
{
    auto c = panel();
    EXPECT_STRNE(cf->screenName, "") << "an empty name band on the main screen";
    EXPECT_EQ(cf->enableFmtPopup, 0);
    struct {
        const char* format;
        int source, digital;
    } cases[] = {{"Analog", 1, 0}, {"NonSync", 2, 0}, {"Mic", 4, 0}, {"Optical SR", 5, 0},
                 {"Dolby Digital", 6, 1}, {"DCP 5.1", 7, 1}, {"HDMI", 14, 1}};
    // Each format must give the listed source; digitalSource and digLock are 1 only for the three
    // digital formats.
    for (auto& k : cases) {
        strcpy(cf->format, k.format);
        ASSERT_EQ(queueSend("^FORMAT"), 0);
        EXPECT_EQ(c->nextText(), "CONFIGCHANGED") << k.format;
        EXPECT_EQ(cf->source, k.source) << k.format;
        EXPECT_EQ(cf->digitalSource, k.digital) << k.format;
        EXPECT_EQ(cf->digLock, k.digital) << k.format;
    }
    // fmtpopup takes only 0 or 1; turning it on announces CONFIGCHANGED.
    engine->control("fmtpopup 1");
    EXPECT_EQ(cf->enableFmtPopup, 1);
    EXPECT_EQ(c->nextText(), "CONFIGCHANGED") << "the panel repaints its buttons";
    engine->control("fmtpopup 0");
    EXPECT_EQ(cf->enableFmtPopup, 0);
    engine->control("fmtpopup on");
    EXPECT_TRUE(engine->process().waitLine("bad command \"fmtpopup on\"", waitMs));
}

TEST_F(StandinProgram, AnalyserFramesOnlyWhileSubscribed)
{
    auto a = panel(15001);
    auto b = panel(15002);
    a->send("*REG RTA");
    // Three analyser frames in a row show that the subscription works.
    for (int i = 0; i < 3; ++i) {
        auto f = a->next();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 8201u);
    }
    a->send("*UNREG RTA");
    syncClient = a.get();
    // After the sync the unsubscription has been handled. Analyser frames already on their way are
    // skipped, and the first other frame must be END.
    sync("tcp");
    engine->control("send END");
    std::optional<linkFrame> f;
    while ((f = a->next()) && f->type == 8201u) {
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "END") << "no analyser frame after the unsubscription";
    // b never subscribed, so its very next frame must be END.
    f = b->next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "END") << "the other panel never got analyser frames";
}

// "help" lists the commands that the lines are read with.
TEST_F(StandinProgram, HelpListsEveryCommandWithItsArgumentsAndWhatItDoes)
{
    engine->control("help");
    const std::string out = engine->process().output();
    // The list starts on the line after this header, and every listed line starts with two spaces.
    const size_t head = out.find("standin: scripting commands");
    ASSERT_NE(head, std::string::npos) << out;
    std::istringstream lines(out.substr(out.find('\n', head) + 1));
    std::map<std::string, std::string> usage;   // name -> its arguments
    std::string line;
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        // "  <name> <arguments>   <what it does>"
        const size_t gap = line.find("   ", 2);
        ASSERT_NE(gap, std::string::npos) << "no description: " << line;
        const std::string description = line.substr(line.find_first_not_of(' ', gap));
        EXPECT_GE(description.size(), 10u) << line;
        // The name ends at the first single space, and everything after it up to the three-space
        // gap is its arguments.
        const std::string left = line.substr(2, gap - 2);
        const std::string name = left.substr(0, left.find(' '));
        const std::string args = name.size() < left.size() ? left.substr(name.size() + 1) : "";
        // emplace fails when a name appears a second time.
        EXPECT_TRUE(usage.emplace(name, args).second) << "listed twice: " << name;
    }
    // The loop stops at the first line without two leading spaces, which must be the
    // acknowledgement of this first control line.
    EXPECT_EQ(line, "standin: done 1") << "the list ends before the acknowledgement";

    const std::map<std::string, std::string> known = {
        {"send", "<text>"}, {"send0", "<text>"}, {"raw", "<hex bytes>"}, {"rta", ""}, {"close", ""},
        {"hold", "<request>"}, {"delay", "<request> <ms>"}, {"answer", "<request>"},
        {"flood", "<count> <text>"}, {"stop", ""}, {"start", ""}, {"drain", "0|1"}, {"qbytes", "<bytes>"},
        {"requeue", ""}, {"ready", "0|1"}, {"power", "0|1"}, {"set", "<field> [<index>] <value>"},
        {"changed", ""}, {"follow", "<notice>"}, {"newformat", "<source> <name>"}, {"fmtpopup", "0|1"},
        {"autbutton", "<table> <slot> [<text>]"}, {"autin", "<hex>"}, {"projlevels", "<left> <right>"},
        {"azgrid", "<grid>"}, {"rtaband", "<band> <level>|free"}, {"diracsets", "[<name>|...]"},
        {"diracreply", "<argument>|-"}, {"capture", "[<hex bytes>]"}, {"serial", "<text>"},
        {"quit", ""}, {"help", ""}};
    // Every known command must be listed with exactly these arguments; commands listed beyond
    // these are not flagged.
    for (const auto& [name, args] : known) {
        auto listed = usage.find(name);
        if (listed == usage.end())
            ADD_FAILURE() << "not listed: " << name << "\n" << out;
        else
            EXPECT_EQ(listed->second, args) << name;
    }
}

struct refusedLine {
    const char* line;
    const char* said;
};

// What the stand-in says of a line it cannot carry out; it goes on with the
// next line all the same.
TEST_F(StandinProgram, NamesWhatItCannotCarryOut)
{
    const refusedLine cases[] = {
        {"foo", "standin: unknown command \"foo\": type help for the list\n"},
        {"no-such-command with words", "standin: unknown command \"no-such-command\": type help for the list\n"},
        {"Send X", "standin: unknown command \"Send\": type help for the list\n"},
        {"delay SERIALNO soon",
         "standin: bad command \"delay SERIALNO soon\": expected a request and a delay in ms "
         "(usage: delay <request> <ms>)\n"},
        {"hold", "standin: bad command \"hold\": expected a request (usage: hold <request>)\n"},
        {"stop now", "standin: bad command \"stop now\": expected nothing after it (usage: stop)\n"},
        {"set noSuchField 1", "standin: bad command \"set noSuchField 1\": no such field "
                              "(usage: set <field> [<index>] <value>)\n"},
    };
    // The done counter counts every control line, refused or not, so the first case must end in
    // "done 1". An unknown command is named by its first word and matched case by case, as "Send"
    // shows.
    unsigned done = 0;
    for (const refusedLine& c : cases) {
        const size_t before = engine->process().output().size();
        engine->control(c.line);
        const std::string said = engine->process().output().substr(before);
        EXPECT_EQ(said, c.said + ("standin: done " + std::to_string(++done) + "\n")) << c.line;
    }
    engine->control("ready 0");
    EXPECT_EQ(cf->mgrRdy, 0) << "a good line after the refused ones";
}

// The default log, as the run script gets it: the meter requests counted,
// at most once a second for each channel, around the lines that matter.
class StandinCountedLog : public StandinProgram {
protected:
    standinEngine::logForm logForm() override { return standinEngine::logForm::summarised; }

    // "^READVU x<n>" -> n; 0 for any other text.
    static long meterCount(const engineLogEntry& e)
    {
        const std::string head = "^READVU x";
        if (e.text.rfind(head, 0) != 0)
            return 0;
        const long n = atol(e.text.c_str() + head.size());
        EXPECT_GT(n, 0) << e.text;
        // Comparing with the rebuilt text rejects anything after the number.
        EXPECT_EQ(e.text, head + std::to_string(n));
        return n;
    }
    // Sums the counts of one channel over the whole log.
    long meterTotal(const std::string& channel)
    {
        long n = 0;
        for (const engineLogEntry& e : engine->log())
            n += e.channel == channel ? meterCount(e) : 0;
        return n;
    }
};

TEST_F(StandinCountedLog, CountsTheMeterRequestsAroundWhatTheOperatorDid)
{
    auto c = panel();
    // Traced: 40 queue requests, 20 over the link, the button, then 30 more on the queue. That
    // gives queue counts of 70 and link counts of 20, and the later round of 5 brings the queue to
    // 75.
    constexpr long before = 40, after = 30, overLink = 20, later = 5;
    for (long i = 0; i < before; ++i)
        ASSERT_EQ(queueSend("^READVU"), 0);
    for (long i = 0; i < overLink; ++i)
        ASSERT_TRUE(c->send("^READVU"));
    ASSERT_EQ(queueSend("^EXECBUTTON 1"), 0);
    for (long i = 0; i < after; ++i)
        ASSERT_EQ(queueSend("^READVU"), 0);
    // Waiting for every count before the later round puts that round's count at least a second
    // after the queue's previous one.
    ASSERT_TRUE(eventually([&] { return meterTotal("q") == before + after && meterTotal("tcp") == overLink; }))
        << fileText(engine->logPath());

    // One more round once the last count is out: it waits its second.
    for (long i = 0; i < later; ++i)
        ASSERT_EQ(queueSend("^READVU"), 0);
    ASSERT_TRUE(eventually([&] { return meterTotal("q") == before + after + later; }))
        << fileText(engine->logPath());

    const std::vector<engineLogEntry> log = engine->log();
    const std::string text = fileText(engine->logPath());
    size_t button = log.size();
    long q = 0, qBefore = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_NE(log[i].text, "^READVU") << "a request on its own line\n" << text;
        if (log[i].text == "^EXECBUTTON 1") {
            EXPECT_EQ(button, log.size()) << "written twice\n" << text;
            button = i;
            qBefore = q;
        }
        // q adds up the queue counts as the log is walked, so at the button qBefore holds exactly
        // the counts logged ahead of it, which must be 40.
        q += log[i].channel == "q" ? meterCount(log[i]) : 0;
    }
    ASSERT_LT(button, log.size()) << text;
    EXPECT_EQ(log[button].channel, "q");
    EXPECT_EQ(qBefore, before) << "the requests before the button are counted before it\n" << text;
    EXPECT_EQ(q, before + after + later) << text;

    // After the button only counts follow: those of one channel and peer
    // at least a second apart.
    std::map<std::pair<std::string, int>, int64_t> last;
    for (size_t i = button + 1; i < log.size(); ++i) {
        ASSERT_GT(meterCount(log[i]), 0) << log[i].text;
        // Queue entries have port -1 and link entries the panel's port, so each channel and peer
        // is timed on its own.
        auto key = std::make_pair(log[i].channel, log[i].port);
        if (last.count(key)) {
            EXPECT_GE(log[i].ms - last[key], 1000) << text;
        }
        last[key] = log[i].ms;
    }
    EXPECT_GE(last.size(), 1u);
}

class StandinNotReady : public StandinProgram {
    // --not-ready leaves mgrRdy at 0 while the rest of the block is filled, until a "ready 1"
    // line.
    std::vector<std::string> extraArgs() override { return {"--not-ready"}; }
};

TEST_F(StandinNotReady, WaitsForTheReadyLine)
{
    EXPECT_EQ(cf->mgrRdy, 0);
    EXPECT_EQ(cf->mgrRunning, 0);
    EXPECT_EQ(cf->numChans, 16) << "filled all the same";
    engine->control("ready 1");
    EXPECT_EQ(cf->mgrRdy, 1);
}

TEST(StandinTokenFile, AnUnsafeTokenFileRefusesEveryConnection)
{
    REQUIRE_SANDBOX();
    const char* path = "/rwm/unsafe.auth";
    // The variable is set while the token is made and the engine starts, and removed afterwards so
    // later tests use the default file.
    setenv("ZK47_AUTH_FILE", path, 1);
    std::string token = testAuthToken();
    ASSERT_EQ(chmod(path, 0644), 0);
    standinEngine engine;
    unsetenv("ZK47_AUTH_FILE");
    EXPECT_TRUE(engine.process().waitLine("no valid token", waitMs));
    rawClient c(15001);
    if (c.connected)
        c.registerWith(token);
    EXPECT_TRUE(c.closedByPeer());
    EXPECT_EQ(c.raw, "");
    EXPECT_EQ(engine.process().output().find(token), std::string::npos) << "token shown";
}

// ---- the automation file it keeps --------------------------------------------

namespace {

std::vector<std::string> labels(const SharedConfig* cf)
{
    std::vector<std::string> out;
    // Bounding strnlen by the array's size reads correctly an entry that fills its array with no
    // terminating zero.
    for (const auto& entry : cf->autButtonLabels)
        out.emplace_back(entry, strnlen(entry, sizeof entry));
    return out;
}

// Slot -> caption; every other entry of the table empty.
std::vector<std::string> captions(const std::map<int, std::string>& filled)
{
    // Builds a 32-entry table, the size labels() must return for the comparisons to pass.
    std::vector<std::string> out(32);
    for (const auto& [slot, text] : filled)
        out[size_t(slot)] = text;
    return out;
}

// Builds one event. id 4 is the default, and kept() marks id 1 as giving no Button event; withArg2
// false leaves out arg2.
std::string buttonEvent(const std::string& name, const std::string& slot, bool withArg2 = true,
                        int id = 4)
{
    return "<event name=\"" + name + "\"><id>" + std::to_string(id) + "</id><arg1>" + slot + "</arg1>" +
           (withArg2 ? "<arg2>0</arg2>" : "") + "<macro>M</macro></event>";
}

void writeText(const std::string& path, const std::string& text)
{
    // Binary mode and trunc write the text exactly, replacing any earlier file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The engine starts with an automation file it kept from an earlier run.
class StandinAutomation : public StandinProgram {
protected:
    void SetUp() override
    {
        // The file is written before the base SetUp starts the engine, so the engine reads it at
        // start; outside the sandbox the base SetUp skips anyway.
        if (sandbox::active())
            writeText("/rwm/automation.xml", kept());
        StandinProgram::SetUp();
    }
    virtual std::string kept()
    {
        const std::string x39(39, 'x');
        return "<zk47automation><macros><macro name=\"M\"/></macros><events>" +
               buttonEvent("Show\\nstart", "0") +           // a written line break
               buttonEvent("Old", "3") + buttonEvent("New", "3") +   // the last one counts
               buttonEvent(x39 + "\xc3\xa9", "19") +         // cut before the split character
               buttonEvent("A &amp; B", " 8xyz") +           // read as the panel reads numbers
               buttonEvent("No arg2", "5", false) +          // dropped, as the panel drops it
               buttonEvent("GPI", "7", true, 1) +            // no Button event
               buttonEvent("Beyond", "20") + buttonEvent("Below", "-1") +
               "</events></zk47automation>";
    }
};

class StandinDemoAutomation : public StandinAutomation {
    std::string kept() override { return fileText(ZK_SOURCE_DIR "/standin/demoAutomation.xml"); }
};

} // namespace

TEST_F(StandinAutomation, ButtonEventsOfTheFileItKeepsLabelTheManualButtons)
{
    // Traced from kept(): slot 0 gets a real line break from the written \n, and slot 3 the later
    // "New". Slot 8 comes from " 8xyz" with &amp; decoded, and slot 19 holds the 39 x's without
    // the split character. Slots 5, 7, 20 and -1 give no caption.
    EXPECT_EQ(labels(cf), captions({{0, "Show\nstart"},
                                    {3, "New"},
                                    {8, "A & B"},
                                    {19, std::string(39, 'x')}}));
    EXPECT_TRUE(engine->waitMessage("loaded /rwm/automation.xml", waitMs, "aut"));

    // A file the panel hands over replaces every caption, and the panel is
    // told to read the automation again.
    engine->control("autbutton labels 25 stale");
    auto c = panel();
    writeText(standin::automationStore::handOver,
              "<zk47automation><events>" + buttonEvent("Lights", "1") + "</events></zk47automation>");
    // Slot 25 got a caption just before, so the check below shows that the handed-over file
    // replaced it along with the rest.
    c->send("LOADAUT /tmp/automation.xml");
    EXPECT_EQ(c->nextText(), "AUTCHANGED");
    EXPECT_EQ(labels(cf), captions({{1, "Lights"}}));

    // A file refused changes none.
    writeText(standin::automationStore::handOver, "<zk47automation><events>");
    // An unclosed document is refused with a message in the aut log, and the captions stay as they
    // were.
    c->send("LOADAUT /tmp/automation.xml");
    EXPECT_TRUE(engine->waitMessage("refused /tmp/automation.xml: not well-formed XML", waitMs, "aut"));
    EXPECT_EQ(labels(cf), captions({{1, "Lights"}}));
}

TEST_F(StandinDemoAutomation, TheDemoFileLabelsSeveralButtons)
{
    // The demo file from the source tree gives captions to six slots and leaves the rest empty.
    EXPECT_EQ(labels(cf), captions({{0, "Show\nstart"},
                                    {1, "Intermission"},
                                    {2, "Show\nend"},
                                    {5, "Lights\nup"},
                                    {6, "Lights\ndown"},
                                    {9, "Mute"}}));
}
