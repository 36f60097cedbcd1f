// Speed of the main screen on the offscreen platform with the stand-in
// engine's unit in the block:
// a full repaint, a meter-only repaint and a fader-only repaint beside a bare
// 800 x 480 fill (the screen keeps what does not change in its static layer,
// so these repaints copy it and draw the bars; target: a full repaint at
// most 3 x the fill); and the time from zk47app's start to cf.guiRdy against a
// ready stand-in engine beside a minimal Qt program that shows one window.
//
//   bench_mainScreen            all figures
//   bench_mainScreen --minimal  (internal) the minimal program
#include "benchApp.h"
#include "benchSupport.h"
#include "core/zk.h"
#include "screens/screenMain.h"
#include "widgets/vuBars.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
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

// Milliseconds from the start of a program until its output holds a line,
// or until check() is true; -1 when neither happens within 10 s.
template <typename C>
double startUpMs(const QString& program, const QStringList& args, const char* line, C check)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double ms = -1;
    while (t.elapsed() < 10000) {
        p.waitForReadyRead(2);
        if ((line && p.readAll().contains(line)) || check()) {
            ms = double(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    p.kill();
    p.waitForFinished(2000);
    return ms;
}

void startUp(const QString& self)
{
    const QString dir = QCoreApplication::applicationDirPath() + "/..";
    const QString app = dir + "/zk47app", standin = dir + "/standin/zkMgrStandin";
    qputenv("ZK47_AUTH_FILE", "/tmp/bench-zk47.auth");
    if (FILE* f = fopen("/tmp/bench-zk47.auth", "w")) {
        fputs("bEnch7\n", f);
        fclose(f);
        chmod("/tmp/bench-zk47.auth", 0600);
    }

    double minimal = startUpMs(self, {"--minimal"}, "minimal: shown", [] { return false; });

    QProcess engine;
    engine.setProcessChannelMode(QProcess::MergedChannels);
    engine.start(standin, {"--log", "/tmp/bench-standin.log"});
    bool ready = false;
    for (int i = 0; i < 500 && !ready; ++i) {
        engine.waitForReadyRead(10);
        ready = engine.readAll().contains("standin: ready");
    }
    double panel = -1;
    if (ready) {
        int id = shmget(42528, 0x18000, 0);
        void* p = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        if (p != reinterpret_cast<void*>(-1)) {
            auto* b = static_cast<SharedConfig*>(p);
            b->guiRdy = 0;
            panel = startUpMs(app, {}, nullptr, [b] { return b->guiRdy == 1; });
            shmdt(p);
        }
    }
    engine.write("quit\n");
    engine.waitForFinished(2000);
    engine.kill();

    printf("minimal Qt window     %8.1f ms\n", minimal);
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
    benchSupport::benchApp a(argc, argv);
    if (argc > 1 && !strcmp(argv[1], "--minimal")) {
        bareFill w(true);
        w.show();
        return a.exec();
    }
    repaints();
    startUp(QString::fromLocal8Bit(argv[0]));
    return 0;
}
