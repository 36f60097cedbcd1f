// Speed of the main screen on the offscreen platform with the stand-in
// engine's unit in the block:
// a full repaint, a meter-only repaint and a fader-only repaint beside a bare
// 800 x 480 fill (the screen keeps what does not change in its static layer,
// so these repaints copy it and draw the bars; target: a full repaint at
// most 3 x the fill); and the time from zk47app's start to cf.guiRdy against a
// ready stand-in engine beside a minimal Qt program that shows one window.
//
//   bench_mainScreen             all figures
//   bench_mainScreen --start-up  the start-up alone, in namespaces of its own
//                                (the board build's figure, under qemu-user)
//   bench_mainScreen --minimal   (internal) the minimal program
#include "benchApp.h"
#include "benchSupport.h"
#include "childProcess.h"
#include "core/zk.h"
#include "screens/screenMain.h"
#include "widgets/vuBars.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int rounds = 400;

// The bare fill: one 800 x 480 rectangle.
class bareFill : public QWidget {
public:
    explicit bareFill(bool announce = false) : painted(!announce) { resize(800, 480); }
    bool painted;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor("#080808"));
        if (!painted) {
            painted = true;
            puts("minimal: shown");
            fflush(stdout);
        }
    }
};

void waitExposed(QWidget* w)
{
    for (int i = 0; i < 500 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents();
        usleep(2000);
    }
}

double perCallUs(const std::function<void()>& call)
{
    return benchSupport::bestBatchUs(rounds, call);
}

void repaints()
{
    static SharedConfig block;
    benchSupport::fillUnit(&block);
    cf = &block;
    bareFill bare;
    bare.show();
    waitExposed(&bare);
    const double fill = perCallUs([&] { bare.repaint(); });
    bare.hide();

    screenMain s;
    s.show();
    waitExposed(&s);
    const double full = perCallUs([&] { s.repaint(); });
    const double meter = perCallUs([&] { s.repaint(s.meters->barRect); });
    const double fader = perCallUs([&] { s.repaint(s.faderArea); });
    printf("bare 800x480 fill     %8.1f us\n", fill);
    printf("full repaint          %8.1f us  (%.2f x fill)\n", full, full / fill);
    printf("meter-only repaint    %8.1f us  (%.2f x fill, %.3f of full; target < 0.1)\n", meter,
           meter / fill, meter / full);
    printf("fader-only repaint    %8.1f us  (%.2f x fill, %.3f of full)\n", fader, fader / fill,
           fader / full);
    cf = nullptr;
}

void startUp(const std::string& self)
{
    const std::string dir = QCoreApplication::applicationDirPath().toStdString() + "/..";
    const std::string app = dir + "/zk47app", standin = dir + "/standin/zkMgrStandin";
    qputenv("ZK47_AUTH_FILE", "/tmp/bench-zk47.auth");
    if (FILE* f = fopen("/tmp/bench-zk47.auth", "w")) {
        fputs("bEnch7\n", f);
        fclose(f);
        chmod("/tmp/bench-zk47.auth", 0600);
    }

    // Under the emulator every start takes far longer. The quickest of a
    // few starts counts: on a loaded machine the others measure the
    // neighbours.
    const int limitMs = benchSupport::emulated() ? 300000 : 10000;
    const int starts = 3;
    auto quickest = [](double best, double ms) { return ms >= 0 && (best < 0 || ms < best) ? ms : best; };
    double minimal = -1;
    for (int i = 0; i < starts; ++i)
        minimal = quickest(minimal, benchSupport::startUpMs(self, {"--minimal"}, "minimal: shown",
                                                            [] { return false; }, limitMs));

    double panel = -1;
    childProcess engine(benchSupport::programCommand(standin, {"--log", "/tmp/bench-standin.log"}));
    if (engine.waitLine("standin: ready", limitMs)) {
        int id = shmget(42528, 0x18000, 0);
        void* p = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        if (p != reinterpret_cast<void*>(-1)) {
            auto* b = static_cast<SharedConfig*>(p);
            for (int i = 0; i < starts; ++i) {
                b->guiRdy = 0;
                panel = quickest(panel, benchSupport::startUpMs(app, {}, nullptr,
                                                                [b] { return b->guiRdy == 1; }, limitMs));
            }
            shmdt(p);
        }
    }
    engine.writeLine("quit");
    engine.wait(limitMs);

    printf("minimal Qt window     %8.1f ms  (quickest of %d starts)\n", minimal, starts);
    if (panel < 0)
        printf("zk47app to guiRdy     not measured (no ready stand-in, or the program never "
               "marked the interface up)\n");
    else
        printf("zk47app to guiRdy     %8.1f ms  (%.2f x minimal; target < 2)\n", panel,
               panel / minimal);
}

} // namespace

int main(int argc, char** argv)
{
    const bool startUpOnly = argc > 1 && !strcmp(argv[1], "--start-up");
    // The start-up alone runs in namespaces of its own: the stand-in's
    // fixed key and port are then its own too.
    benchSupport::benchApp a(argc, argv, startUpOnly ? "bench_mainScreen --start-up" : nullptr);
    if (argc > 1 && !strcmp(argv[1], "--minimal")) {
        bareFill w(true);
        w.show();
        return a.exec();
    }
    if (!startUpOnly)
        repaints();
    if (benchSupport::emulated())
        puts("under the emulator (qemu-user)");
    startUp(argv[0]);
    return 0;
}
