// The fader panel: the knob rule (unmute before turning up, clamping, no
// value above 100) as the engine sees it on its queue, the number shown and
// the panel's pictures.
#include "core/ipcMsg.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "gallery.h"
#include "sandboxTest.h"
#include "widgets/faderSetting.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <sys/msg.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads every message waiting on queue q, oldest first and of any type, without blocking. The loop
// ends at the first msgrcv that returns nothing, so an empty queue gives an empty vector, and a
// row that sent nothing compares equal to {}.
std::vector<std::string> drain(int q)
{
    std::vector<std::string> out;
    ipcMsg m = {};
    while (msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT) > 0)
        out.emplace_back(m.mtext);
    return out;
}

// Each test gets its own fresh SharedConfig, published through the global cf in SetUp. TearDown
// clears cf and ipc so that no later code reaches a freed block or a zkIpc that lived on a test's
// stack.
struct Fader : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    // The panel's rectangle, starting at x 660, is where Pictures looks for its fill, margin and
    // text.
    faderSetting panel{QRect(660, 0, 140, 140)};
    void SetUp() override { cf = block.get(); }
    void TearDown() override
    {
        cf = nullptr;
        ipc = nullptr;
    }
};

} // namespace

TEST_F(Fader, KnobRule)
{
    REQUIRE_SANDBOX();
    zkIpc queue;
    ipc = &queue;
    // Flag 0 only opens a queue that already exists, so this finds the one zkIpc set up under
    // queueKey rather than making another; a negative result fails the test.
    const int q = msgget(zkIpc::queueKey, 0);
    ASSERT_GE(q, 0);
    struct row {
        int fader, muted, delta;
        int after;
        std::vector<std::string> sent;
    };
    // Worked rows: 3 turned down by 5 would be -2, so it clamps to 0 with a notice. 0 turned down
    // stays 0 and sends nothing. Muted 50 turned up sends the unmute before the fader; turned
    // down, it sends only the fader. Muted at 100 turned up only unmutes. Values above 100 stay as
    // they are and send nothing.
    const row rows[] = {
        {50, 0, 1, 51, {"^FADER"}},
        {50, 0, -7, 43, {"^FADER"}},
        {3, 0, -5, 0, {"^FADER"}},
        {0, 0, -1, 0, {}},
        {100, 0, 1, 100, {}},
        {95, 0, 30, 100, {"^FADER"}},
        {50, 1, 1, 51, {"_MUTED 0", "^FADER"}},
        {50, 1, -1, 49, {"^FADER"}},
        {100, 1, 1, 100, {"_MUTED 0"}},
        {101, 1, 1, 101, {}},                 // no value yet
        {5000, 0, -1, 5000, {}},
        {50, 0, 0, 50, {}},
        {50, 0, 2147483647, 100, {"^FADER"}}, // no overflow
        {-20, 0, 1, 0, {"^FADER"}},           // a value below the scale comes back into it
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fader << " muted " << r.muted << " delta " << r.delta);
        // Both fields are set on every row because knobEvent changed them on the row before.
        cf->fader = r.fader;
        cf->muted = r.muted;
        panel.knobEvent(r.delta);
        EXPECT_EQ(cf->fader, r.after);
        EXPECT_EQ(cf->muted, r.muted) << "the engine unmutes, not the panel";
        // Draining also empties the queue, so each row's expectation sees only its own messages.
        EXPECT_EQ(drain(q), r.sent);
    }
}

TEST_F(Fader, NumberShown)
{
    // The value is shown in tenths: 73 reads 7.3, 5 reads 0.5, and 100 reads 10 with no decimal.
    const std::pair<int, const char*> rows[] = {{0, "0.0"}, {73, "7.3"}, {99, "9.9"}, {100, "10"}, {5, "0.5"}};
    for (const auto& [v, text] : rows)
        EXPECT_EQ(faderSetting::valueText(v), QString::fromLatin1(text));
}

TEST_F(Fader, Pictures)
{
    struct row {
        int fader, muted;
        const char* name;
        QColor fill;
        bool number;
    };
    const row rows[] = {
        {73, 0, "fader_73", QColor("#080808"), true},
        {100, 1, "fader_muted_10", QColor(Qt::red), true},
        {101, 0, "fader_no_value", QColor("#080808"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        cf->fader = r.fader;
        cf->muted = r.muted;
        QImage img(800, 480, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 30));
        {
            QPainter p(&img);
            panel.draw(&p);
        }
        gallery::save(img.copy(panel.rect), r.name);
        // (670,30) lies inside the panel's fill; (662,30) lies in its margin, where the dark-blue
        // background must still show.
        EXPECT_EQ(img.pixelColor(670, 30), r.fill);
        EXPECT_EQ(img.pixelColor(662, 30), QColor(0, 0, 30)) << "5-pixel margin";
        int cyan = 0, yellow = 0;
        // Cyan anywhere in the panel counts toward the number; yellow counts only in the band y 95
        // to 124, where the word sits.
        for (int y = 0; y < 140; ++y)
            for (int x = 660; x < 800; ++x) {
                QColor c = img.pixelColor(x, y);
                cyan += c == QColor(Qt::cyan);
                yellow += c == QColor(Qt::yellow) && y >= 95 && y < 125;
            }
        EXPECT_EQ(cyan > 50, r.number);
        EXPECT_GT(yellow, 20) << "the word Fader";
    }
}
