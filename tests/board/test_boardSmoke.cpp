// The board's programs run together: the armhf stand-in engine and the armhf
// zk47app, each under the emulator, inside this test's namespaces. The
// panel draws on Qt's VNC platform and is looked at over VNC as a viewer
// would; the knob is its FIFO, the tap comes from the engine as on the unit.
#include "childProcess.h"
#include "pixelCount.h"
#include "rfbClient.h"
#include "sandboxTest.h"
#include "standinEngine.h"

#include "core/sharedConfig.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int vncPort = 5900;
// Emulated programs are slow, the more so on a loaded machine: the waits are
// long, and each ends as soon as its event is there.
constexpr int startMs = 240000;
constexpr int stepMs = 90000;

// Places of the 800x480 screen: inside the start-up wait's panel
// (200,140)-(599,259) clear of its text; the main screen's Menu button and
// its fader panel; a spot of the setup shell's title band.
const QPoint waitPoint(215, 150);
const QPoint menuPoint(730, 360);
const QRect faderPanel(660, 0, 140, 140);
const QPoint titleBand(640, 20);

// A colour of the built-in theme, from the theme file the build made.
QColor themeColour(const std::string& key)
{
    std::ifstream in(ZK_THEME_FILE);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word, name;
        int r, g, b;
        char c1, c2;
        if (s >> word >> name && name == key && s >> r >> c1 >> g >> c2 >> b)
            return QColor(r, g, b);
    }
    return {};
}

bool waitUntil(const std::function<bool()>& cond, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Pictures of the screen until one passes the check: that one, else the
// last (a null image, with the reason, when the viewer lost the server).
QImage pictureUntil(rfbClient& view, const std::function<bool(const QImage&)>& check, int ms,
                    std::string* why)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()).count();
        QImage shot = view.picture(int(std::max<int64_t>(left, 1000)), why);
        if (shot.isNull() || check(shot) || left <= 0)
            return shot;
    }
}

void saveToGallery(const QImage& shot, const QString& name)
{
    QDir dir(QStringLiteral(ZK_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    shot.save(dir.filePath(name + QStringLiteral(".png")));
}

std::string colourAt(const QImage& shot, QPoint at)
{
    return shot.pixelColor(at).name().toStdString();
}

// One knob step written into the FIFO as the knob's driver does, once the
// panel holds the FIFO's other end.
bool turnKnob(int8_t step, int ms)
{
    int fd = -1;
    if (!waitUntil([&] { return (fd = open("/tmp/knob", O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; }, ms))
        return false;
    const bool ok = write(fd, &step, 1) == 1;
    close(fd);
    return ok;
}

int countOn(standinEngine& engine, const std::string& channel, const std::string& text)
{
    const auto log = engine.log();
    return int(std::count_if(log.begin(), log.end(), [&](const engineLogEntry& e) {
        return e.channel == channel && e.text == text;
    }));
}

// The first two frames of the link on the port that registered.
std::vector<std::string> registration(standinEngine& engine)
{
    const auto log = engine.log();
    const auto first = std::find_if(log.begin(), log.end(), [](const engineLogEntry& e) { return e.channel == "tcp"; });
    std::vector<std::string> texts;
    for (auto e = first; e != log.end() && texts.size() < 2; ++e)
        if (e->channel == "tcp" && e->port == first->port)
            texts.push_back(e->text);
    return texts;
}

} // namespace

TEST(BoardSmoke, PanelComesUpTakesKnobAndTapAndStops)
{
    REQUIRE_SANDBOX();
    if (int old = shmget(shmKey, 0, 0); old >= 0)
        shmctl(old, IPC_RMID, nullptr);
    ASSERT_EQ(mkfifo("/tmp/knob", 0600), 0);
    const QColor waitFill = themeColour("general.alertBox");
    const QColor faderValue = themeColour("main.faderValueText");
    const QColor setupBackground = themeColour("general.backgroundSystem");
    ASSERT_TRUE(waitFill.isValid() && faderValue.isValid() && setupBackground.isValid())
        << "theme file " << ZK_THEME_FILE;

    // The engine keeps its "STS READY" back: the panel comes up, registers
    // and holds at its start-up wait, which takes every touch.
    standinEngine engine;
    SharedConfig* cf = engine.block();
    ASSERT_NE(cf, nullptr);
    engine.control("hold _AUTH");
    char runtime[] = "/tmp/zk47-runtime.XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    childProcess panel({ZK47APP_PATH}, {"QT_QPA_PLATFORM=vnc:size=800x480:port=" + std::to_string(vncPort),
                                        std::string("XDG_RUNTIME_DIR=") + runtime});
    ASSERT_TRUE(waitUntil([&] { return cf->guiRdy == 1; }, startMs)) << panel.output();
    ASSERT_TRUE(engine.waitMessage("_AUTH ***", startMs, "tcp")) << panel.output();
    EXPECT_EQ(registration(engine), (std::vector<std::string>{"*REG UPD", "_AUTH ***"}));

    rfbClient view;
    std::string why;
    ASSERT_TRUE(view.open(vncPort, startMs, &why)) << why << "\n" << panel.output();
    const std::string menuTap =
        "send MOUSECLICK " + std::to_string(menuPoint.x()) + " " + std::to_string(menuPoint.y());
    engine.control(menuTap);
    ASSERT_TRUE(panel.waitLine("mouseclick 730,360", stepMs)) << panel.output();
    const auto waiting = [&](const QImage& s) { return pixelCount::near(s.pixelColor(waitPoint), waitFill); };
    const auto inSetup = [&](const QImage& s) { return pixelCount::near(s.pixelColor(titleBand), setupBackground); };
    QImage shot = pictureUntil(view, waiting, stepMs, &why);
    ASSERT_FALSE(shot.isNull()) << why;
    saveToGallery(shot, QStringLiteral("main-screen-armhf-start-up-wait"));
    EXPECT_TRUE(waiting(shot)) << "no start-up wait on screen: " << colourAt(shot, waitPoint);

    // "STS READY": the wait goes, and the tap it took opened nothing.
    engine.control("answer _AUTH");
    shot = pictureUntil(view, [&](const QImage& s) { return !waiting(s); }, stepMs, &why);
    ASSERT_FALSE(shot.isNull()) << why;
    saveToGallery(shot, QStringLiteral("main-screen-armhf"));
    EXPECT_FALSE(waiting(shot)) << "the start-up wait stayed after STS READY";
    EXPECT_FALSE(inSetup(shot)) << "the tap went through the wait";
    EXPECT_GT(pixelCount::count(shot, faderPanel, faderValue), 100) << "no fader value on the main screen";
    EXPECT_EQ(cf->guiRdy, 1);

    // One knob byte: one fader step, one "^FADER" to the engine.
    const int before = cf->fader;
    const int8_t step = before < 100 ? 1 : -1;
    ASSERT_TRUE(turnKnob(step, stepMs)) << "the panel never opened /tmp/knob";
    ASSERT_TRUE(engine.waitMessage("^FADER", stepMs, "q")) << panel.output();
    EXPECT_TRUE(waitUntil([&] { return cf->fader != before; }, stepMs));
    EXPECT_EQ(cf->fader, before + step);

    // A tap on Menu opens the setup shell (System Setup).
    engine.control(menuTap);
    shot = pictureUntil(view, inSetup, stepMs, &why);
    ASSERT_FALSE(shot.isNull()) << why;
    saveToGallery(shot, QStringLiteral("setup-shell-armhf"));
    EXPECT_TRUE(inSetup(shot)) << "no setup shell after the tap on Menu: " << colourAt(shot, titleBand);
    // The knob step was handled long before the shell came up: a second
    // fader message would be in by now.
    EXPECT_EQ(countOn(engine, "q", "^FADER"), 1) << "one knob step, one fader message";

    // Both stop when asked: the panel at SIGTERM, the engine at "quit".
    panel.signal(SIGTERM);
    EXPECT_EQ(panel.wait(stepMs), 128 + SIGTERM) << panel.output();
    engine.control("quit");
    EXPECT_EQ(engine.process().wait(stepMs), 0) << engine.process().output();
}
