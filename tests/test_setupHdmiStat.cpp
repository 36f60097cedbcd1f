// The HDMI status screen: the decoding tables of the status column, the
// status handshake (its order, its bound when the engine never answers, the
// request on show), the firmware lines by board type, the hidden gesture
// around 3000 ms on board type 56 only, Update with its panel, the variant
// requests, Config EDID, and the EDID read (rows split at 63 characters, a
// file that cannot be read, the no-reply row after a timeout); pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "pixelCount.h"
#include "setup/setupHdmiStat.h"
#include "widgets/zkList.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using s = setupHdmiStat;

// Counts both paint and update-request events, so a repaint that has been requested counts too.
struct paintSpy : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest)
            ++paints;
        // Returning false lets the widget still handle every event it sees.
        return false;
    }
};

// Fixture with board type 42 and no status change flagged; a request sent on show is the first
// entry of every queue.
struct HdmiStat : screenFixture {
    std::vector<int> asked;

    void SetUp() override
    {
        screenFixture::SetUp();
        engine("set hdmiBoardType 42");
        engine("set hdmiStatusChanged 0");
        // Removes any EDID file left from earlier, so every test starts with no file at that path.
        unlink(setupHdmiStat::edidPath.c_str());
    }

    std::unique_ptr<setupHdmiStat> make()
    {
        auto w = std::make_unique<setupHdmiStat>();
        QObject::connect(w.get(), &zkInput::cs, [this](int id) { asked.push_back(id); });
        show(*w);
        return w;
    }

    static std::vector<std::string> rows(setupHdmiStat& w)
    {
        std::vector<std::string> out;
        zkList& l = w.controls.list(s::idEdidList);
        // Every row text of the EDID list, in order.
        for (int i = 0; i < int(l.items.size()); ++i)
            out.push_back(l.getName(unsigned(i)).toStdString());
        return out;
    }

    // Five taps in the hidden area at these times (ms after the first).
    void tapsAt(setupHdmiStat& w, const std::vector<int>& times)
    {
        // Times are offsets from the fake clock at the first tap; fakeNow is left at the time of
        // the last tap.
        int64_t start = fakeNow;
        for (int t : times) {
            fakeNow = start + t;
            // (150,240) lies in the hidden gesture's area.
            tap(w, QPoint(150, 240));
        }
    }

    static int count(const texts& q, const std::string& t) { return int(std::count(q.begin(), q.end(), t)); }
};

TEST_F(HdmiStat, StatusDecodingTables)
{
    // Codes 0 to 3 have their own text and fill; any other code, a negative one included, gives
    // "Unknown" on yellow.
    struct syncCase {
        int code;
        const char* text;
        QColor fill;
    } syncs[] = {{0, "Sync Lost", Qt::red},           {1, "Sync Detected", Qt::green},
                 {2, "Sync Free-Run", Qt::yellow},    {3, "Sync In Transition", Qt::yellow},
                 {7, "Unknown", Qt::yellow},          {-1, "Unknown", Qt::yellow}};
    for (const syncCase& c : syncs) {
        EXPECT_EQ(s::syncText(c.code), c.text) << c.code;
        EXPECT_EQ(s::syncFill(c.code), c.fill) << c.code;
    }
    struct textCase {
        QString (*decode)(int);
        int code;
        const char* text;
    } texts_[] = {
        {s::colourSpaceText, 0, "Auto"},          {s::colourSpaceText, 12, "AdobeRGB Full"},
        {s::colourSpaceText, 22, "BT2020_YCC_C_FULL"}, {s::colourSpaceText, 23, "??"},
        {s::colourSpaceText, -1, "??"},           {s::videoModeText, 4, "420"},
        {s::videoModeText, 5, "??"},              {s::videoModeText, 254, "NA"},
        {s::videoModeText, 255, "UNKNOWN"},       {s::copyProtText, 6, ""},
        {s::copyProtText, 129, "On"},             {s::copyProtText, 5, "HDCP 2.2"},
        {s::copyProtText, 255, "Unknown"},        {s::copyProtText, -3, ""},
    };
    for (const textCase& c : texts_)
        EXPECT_EQ(c.decode(c.code), c.text) << c.code;
}

TEST_F(HdmiStat, ShowRequestsTheStatusWithoutTouchingTheReplyFlag)
{
    // The engine holds its answer, so nothing resets the reply flag; show must send the request
    // yet leave the flag at 7.
    engine("hold ^HDMISTAT");
    engine("set hdmiReplyReady 7");
    auto w = make();
    EXPECT_EQ(queue(), texts{"^HDMISTAT"});
    EXPECT_EQ(cf->hdmiReplyReady, 7);
}

TEST_F(HdmiStat, HandshakeRunsOnlyOnAChangeClearsBothFlagsAndWaitsBounded)
{
    auto w = make();
    paintSpy spy;
    w->installEventFilter(&spy);
    // Lets the paints from show pass before the count is reset.
    QCoreApplication::processEvents();
    spy.paints = 0;
    // No change flagged: nothing sent, nothing repainted.
    w->statusTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(queue(), texts{"^HDMISTAT"});
    EXPECT_EQ(spy.paints, 0);

    // How long the tick may block for each engine behaviour: an answer at once, an answer after
    // 300 ms, and no answer, where the tick gives up after about a second.
    struct tickCase {
        const char* script;     // how the engine answers
        bool replied;
        int minMs, maxMs;
    } cases[] = {
        {"answer ^HDMISTAT", true, 0, 900},
        {"delay ^HDMISTAT 300", true, 250, 950},
        {"hold ^HDMISTAT", false, 950, 5000},      // about one second, then on
    };
    // One request was already sent on show.
    int sent = 1;
    for (const tickCase& c : cases) {
        SCOPED_TRACE(c.script);
        engine(c.script);
        // Zeroed so the check below shows whether the engine's answer wrote the status.
        cf->hdmiSync = 0;
        // Both flags are raised: the tick must clear them, send the request and wait for the
        // engine to set hdmiReplyReady again, which the held case never does.
        engine("set hdmiReplyReady 1");
        engine("set hdmiStatusChanged 1");
        QElapsedTimer clock;
        clock.start();
        w->statusTick();
        const qint64 took = clock.elapsed();
        EXPECT_GE(took, c.minMs);
        EXPECT_LE(took, c.maxMs);
        EXPECT_EQ(cf->hdmiStatusChanged, 0);
        EXPECT_EQ(cf->hdmiReplyReady != 0, c.replied);
        EXPECT_EQ(cf->hdmiSync, c.replied ? 1 : 0) << "the engine's status is in place with its flag";
        EXPECT_EQ(count(queue(), "^HDMISTAT"), ++sent);
        spy.paints = 0;
        QCoreApplication::processEvents();
        EXPECT_GT(spy.paints, 0) << "repainted whether or not the reply came";
    }
}

TEST_F(HdmiStat, TheTimerRunsTheHandshakeOnlyWhileShown)
{
    auto w = make();
    // Flagging a change lets the screen's own timer run the handshake, seen as the flag cleared
    // and a second request queued.
    engine("set hdmiStatusChanged 1");
    EXPECT_TRUE(waitFor([&] { return cf->hdmiStatusChanged == 0; }));
    EXPECT_TRUE(waitCount("q", "^HDMISTAT", 2));
    // Hiding must stop every timer the screen owns.
    w->hide();
    for (QTimer* t : w->findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive()) << "no handshake while hidden";
}

TEST_F(HdmiStat, FirmwareLinesByBoardType)
{
    // Low byte 2 and next byte 3, with 0xfffe in the upper half; the expected -2 shows the
    // revision is read as a signed 16-bit value.
    cf->boards[9].fwVersion = int32_t(uint32_t(0xfffe) << 16 | 3 << 8 | 2);   // 2, 3, -2
    cf->hdmiFwLatest = {4, 1, 17};
    // Distinct numbers in each array show which array a line reads: Tx comes from hdmiTxVersion,
    // Rx from hdmiRxVersion.
    const int32_t rx[3] = {1, 2, 3}, tx[3] = {4, 5, 6}, rxNew[3] = {7, 8, 9}, txNew[3] = {10, 11, 12};
    memcpy(cf->hdmiRxVersion, rx, sizeof rx);
    memcpy(cf->hdmiTxVersion, tx, sizeof tx);
    memcpy(cf->hdmiRxVersionNew, rxNew, sizeof rxNew);
    memcpy(cf->hdmiTxVersionNew, txNew, sizeof txNew);
    // Types 42 and 44 add transmitter and receiver versions, 56 adds the receiver version as
    // "HDMI", and types 8 and 3 show the F/W part alone.
    struct lineCase {
        int type;
        const char* current;
        const char* latest;
    } cases[] = {
        {8, "Current:  F/W Ver 2 Rel 3 Rev -2", "Latest:   F/W Ver 4 Rel 1 Rev 17"},
        {42, "Current:  F/W Ver 2 Rel 3 Rev -2    Tx 4.5.6  Rx 1.2.3",
         "Latest:   F/W Ver 4 Rel 1 Rev 17    Tx 10.11.12  Rx 7.8.9"},
        {44, "Current:  F/W Ver 2 Rel 3 Rev -2    Tx 4.5.6  Rx 1.2.3",
         "Latest:   F/W Ver 4 Rel 1 Rev 17    Tx 10.11.12  Rx 7.8.9"},
        {56, "Current:  F/W Ver 2 Rel 3 Rev -2    HDMI 1.2.3", "Latest:   F/W Ver 4 Rel 1 Rev 17    HDMI 7.8.9"},
        {3, "Current:  F/W Ver 2 Rel 3 Rev -2", "Latest:   F/W Ver 4 Rel 1 Rev 17"},
    };
    // Never shown: both lines are built from the block on each call, so changing the type between
    // calls is enough.
    setupHdmiStat w;
    for (const lineCase& c : cases) {
        cf->hdmiBoardType = c.type;
        EXPECT_EQ(w.currentLine(), c.current) << c.type;
        EXPECT_EQ(w.latestLine(), c.latest) << c.type;
    }
}

TEST_F(HdmiStat, HiddenGestureAroundThreeSecondsOnType56Only)
{
    // On type 56, five taps whose last comes less than 3000 ms after the first reveal the
    // variants. A last tap at exactly 3000 ms reveals nothing and leaves a count of 0, a later one
    // starts a new count at 1, four taps leave 4, and other types keep 0.
    struct gestureCase {
        int type;
        std::vector<int> times;
        bool revealed;
        int tapsAfter;
    } cases[] = {
        {56, {0, 500, 1000, 2000, 2999}, true, 0},
        {56, {0, 500, 1000, 2000, 3000}, false, 0},     // exactly 3000: nothing, count from 0
        {56, {0, 100, 200, 300, 3001}, false, 1},       // a new count starts at one
        {56, {0, 100, 200, 300}, false, 4},
        {44, {0, 10, 20, 30, 40}, false, 0},
        {8, {0, 10, 20, 30, 40}, false, 0},
    };
    for (const gestureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " last " << c.times.back());
        cf->hdmiBoardType = c.type;
        auto w = make();
        tapsAt(*w, c.times);
        EXPECT_EQ(w->variantsShown(), c.revealed);
        EXPECT_EQ(w->taps(), c.tapsAfter);
    }
    // A clock set back counts as a long pause.
    cf->hdmiBoardType = 56;
    auto w = make();
    tapsAt(*w, {0, 100, 200, 300});
    // Moving the fake clock back 10 seconds makes the elapsed time negative; the fifth tap must
    // start a new count at 1 instead of completing the gesture.
    fakeNow -= 10000;
    tap(*w, QPoint(150, 240));
    EXPECT_EQ(w->taps(), 1);
    // One status request from each of the six screens built in the loop and one from this screen;
    // the taps send nothing.
    EXPECT_EQ(queue(), texts(6 + 1, "^HDMISTAT"));
}

TEST_F(HdmiStat, UpdateOpensThePanelContinueSendsCancelDoesNot)
{
    auto w = make();
    const QPoint update = w->controls.center(s::idUpdate);
    tap(*w, update);
    ASSERT_TRUE(w->confirmShown());
    tap(*w, w->controls.center(s::idCancel));
    EXPECT_FALSE(w->confirmShown());
    tap(*w, update);
    // A tap inside the panel that hits no button leaves it open.
    tap(*w, QPoint(400, 150));         // inside the panel, on nothing
    EXPECT_TRUE(w->confirmShown());
    tap(*w, w->controls.center(s::idContinue));
    EXPECT_FALSE(w->confirmShown());
    EXPECT_EQ(queue(), (texts{"^HDMISTAT", "^KVRUPDATE"}));
    // Type 8 offers no update.
    cf->hdmiBoardType = 8;
    // On type 8 the Update button is hidden, and a tap at this point opens no panel and sends
    // nothing.
    tap(*w, QPoint(560, 300));
    EXPECT_FALSE(w->confirmShown());
    EXPECT_FALSE(w->controls.isVisible(s::idUpdate));
    EXPECT_EQ(queue(), (texts{"^HDMISTAT", "^KVRUPDATE"}));
}

TEST_F(HdmiStat, VariantButtonsSendAtOnceAndConfigEdidOnlyOnType56)
{
    cf->hdmiBoardType = 56;
    auto w = make();
    // Five taps a millisecond apart reveal the variant buttons.
    tapsAt(*w, {0, 1, 2, 3, 4});
    ASSERT_TRUE(w->variantsShown());
    tap(*w, QPoint(545, 300));        // between the two: nothing
    tap(*w, w->controls.center(s::idVariant2));
    tap(*w, w->controls.center(s::idVariant1));
    EXPECT_FALSE(w->confirmShown());
    // Each variant sends its update request at once, with no confirming panel, in tap order.
    EXPECT_EQ(queue(), (texts{"^HDMISTAT", "^KVRUPDATE 292e38", "^KVRUPDATE f2e38"}));
    tap(*w, w->controls.center(s::idConfigEdid));
    EXPECT_EQ(asked, std::vector<int>{56});
    cf->hdmiBoardType = 44;
    // After the switch to type 44, a tap at this point asks for no screen.
    tap(*w, QPoint(640, 380));
    EXPECT_EQ(asked, std::vector<int>{56});
}

TEST_F(HdmiStat, EdidRowsSplitAt63AndTheListOwnsKnobAndTouches)
{
    auto w = make();
    // The panel opened here stays under the EDID list and is back when the list closes.
    tap(*w, w->controls.center(s::idUpdate));       // the panel stays behind the list
    tap(*w, w->controls.center(s::idReadEdid));
    ASSERT_TRUE(w->edidShown());
    const std::vector<std::string> r = rows(*w);
    // Eleven rows: a heading, hex rows ending in newlines, and a long line cut at exactly 63
    // characters, with its rest carried into the next row.
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[0], "EDID block 0\n");
    EXPECT_EQ(r[1], "00 ff ff ff ff ff ff 00 3a c4 47 00 01 00 00 00\n");
    EXPECT_EQ(r[9].size(), 63u);
    EXPECT_EQ(r[9].rfind("Monitor name: ZK47", 0), 0u);
    EXPECT_EQ(r[10], "ed timing 3840x2160 at 24 Hz\n");
    for (const std::string& row : r)
        EXPECT_LE(row.size(), 63u);
    zkList& list = w->controls.list(s::idEdidList);
    // The knob moves the selection and stops at the last row, index 10, when turned past the end.
    turn(*w, 3);
    EXPECT_EQ(list.getCurrent(), 3);
    turn(*w, 50);
    EXPECT_EQ(list.getCurrent(), 10);
    // A tap at (5,100) leaves the list open; a tap at (400,200) closes it.
    tap(*w, QPoint(5, 100));
    EXPECT_TRUE(w->edidShown());
    tap(*w, QPoint(400, 200));
    EXPECT_FALSE(w->edidShown());
    EXPECT_TRUE(w->confirmShown());
    EXPECT_EQ(queue(), (texts{"^HDMISTAT", "^HDMIEDID"}));
}

TEST_F(HdmiStat, AFileThatIsNoPlainFileIsNotFollowed)
{
    // The engine holds its answer so the thread below can supply the reply flag itself.
    engine("hold ^HDMIEDID");
    auto w = make();
    // Plays the engine: a link planted at the file's place, then the flag.
    std::thread planter([&] {
        // Waits up to 5000 ms for the screen's request in queue "q" before planting.
        if (standin->waitMessage("^HDMIEDID", 5000, "q")) {
            symlink("/etc/hostname", setupHdmiStat::edidPath.c_str());
            // A release store, so the link is in place before the screen can see the flag.
            __atomic_store_n(&cf->hdmiReplyReady, 1, __ATOMIC_RELEASE);
        }
    });
    // Blocks until the flag is set or the wait runs out.
    w->getEdid();
    planter.join();
    // A symbolic link is refused: one row reports that the text could not be read.
    EXPECT_EQ(rows(*w), std::vector<std::string>{"The EDID text could not be read"});
}

TEST_F(HdmiStat, ATimeoutShowsNoEarlierAnswer)
{
    {
        // A file from an earlier answer is already at the path; with the engine held, a timeout
        // must not show it.
        std::ofstream old(setupHdmiStat::edidPath);
        old << "an earlier answer\n";
    }
    engine("hold ^HDMIEDID");
    auto w = make();
    QElapsedTimer clock;
    clock.start();
    w->getEdid();
    // Without an answer the read waits at least 9 seconds before giving up.
    EXPECT_GE(clock.elapsed(), 9000);
    EXPECT_EQ(rows(*w), std::vector<std::string>{"No reply from the HDMI board"});
    gallery::grab(w.get(), "setup_hdmistat_edid_noreply");
    // A late answer is read.
    engine("delay ^HDMIEDID 200");
    w->getEdid();
    EXPECT_EQ(rows(*w).size(), 11u);
}

TEST_F(HdmiStat, Pictures)
{
    // Held so the status request from show gets no answer and the values written below stay as
    // they are.
    engine("hold ^HDMISTAT");
    cf->boards[9].fwVersion = 2 | 3 << 8 | 12 << 16;
    cf->hdmiFwLatest = {2, 4, 1};
    strcpy(cf->hdmiInputName, "HDMI 2 (Blu-ray)");
    cf->hdmiColourSpace = 3;
    cf->hdmiColourDepth = 10;
    cf->hdmiVideoMode = 3;
    cf->hdmiCopyProt = 5;
    cf->hdmiAifChans = 8;
    cf->hdmiAifRate = 48000;
    cf->hdmiAifBits = 24;
    cf->hdmiAifSpkMap = 0x13;
    // The sync field: red without sync, green with it, yellow otherwise.
    const QColor red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0);
    const struct {
        int sync;
        QColor field;
    } syncs[] = {{0, red}, {1, green}, {2, yellow}, {3, yellow}, {9, yellow}};
    for (const auto& c : syncs) {
        cf->hdmiSync = c.sync;
        auto w = make();
        const QImage img = gallery::grab(w.get(), QStringLiteral("setup_hdmistat_sync%1").arg(c.sync));
        // (37,116) lies inside the sync field.
        EXPECT_EQ(img.pixelColor(37, 116), c.field) << c.sync;
    }
    cf->hdmiSync = 1;
    // The firmware lines: F/W versions alone on board type 8, with the
    // transmitter and receiver on 42, with the HDMI version on 56; the
    // longest stays on the screen.
    const QRect firmware(340, 190, 450, 80);
    const struct {
        int type, minWidth, maxWidth;
    } types[] = {{8, 200, 270}, {42, 380, 440}, {56, 330, 380}};
    for (const auto& c : types) {
        cf->hdmiBoardType = c.type;
        auto w = make();
        const QImage img = gallery::grab(w.get(), QStringLiteral("setup_hdmistat_type%1").arg(c.type));
        const int width = pixelCount::inkWidth(img, firmware, Qt::white);
        EXPECT_GE(width, c.minWidth) << c.type;
        EXPECT_LE(width, c.maxWidth) << c.type;
        if (c.type == 42) {
            tap(*w, w->controls.center(s::idUpdate));
            const QImage panel = gallery::grab(w.get(), "setup_hdmistat_panel");
            EXPECT_TRUE(pixelCount::mostly(panel, QRect(210, 110, 380, 180), yellow)) << "the yellow panel";
        }
        if (c.type == 56) {
            tapsAt(*w, {0, 1, 2, 3, 4});
            const QImage variants = gallery::grab(w.get(), "setup_hdmistat_variants");
            // Two update buttons with a gap between them where the one wide
            // button was.
            EXPECT_NE(img.pixelColor(545, 300), img.pixelColor(545, 345));
            EXPECT_EQ(variants.pixelColor(545, 300), variants.pixelColor(545, 345));
            engine("answer ^HDMIEDID");
            tap(*w, w->controls.center(s::idReadEdid));
            // Two knob steps select the third row; rows are 20 pixels apart, at y 85 and 105 for
            // the second and third.
            turn(*w, 2);
            const QImage edid = gallery::grab(w.get(), "setup_hdmistat_edid");
            EXPECT_TRUE(pixelCount::mostly(edid, QRect(12, 105, 775, 16), QColor(0, 0, 255)))
                << "the third row selected";
            EXPECT_FALSE(pixelCount::mostly(edid, QRect(12, 85, 775, 16), QColor(0, 0, 255)));
        }
    }
}

} // namespace
