// Cost of one Azimuth tick of the film card screen on the GUI thread: the
// "^AZDATA" request, an answer that is already there (no wait), and the
// scope-only repaint, with an empty and with a full grid, beside a bare
// fill of the scope area. Prints the ratios and the share of the tick's
// 100 ms period.
#include "benchApp.h"
#include "benchSupport.h"
#include "core/zk.h"
#include "setup/azScope.h"
#include "setup/setupOptFilm.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

uint8_t fillByte = 0;

// The engine answers before the first look: the grid is written and the
// flag set as the request goes out.
void answer()
{
    memset(cf->azData, fillByte, sizeof cf->azData);
    cf->azReady = 1;
}

int startNoTimer(QObject*, int) { return 1; }
void stopNoTimer(QObject*, int) {}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp a(argc, argv);
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    const int rounds = argc > 1 ? atoi(argv[1]) : 300;

    setupOptFilm::startTick = startNoTimer;
    setupOptFilm::stopTick = stopNoTimer;
    azScope::requested = answer;
    setupOptFilm s;
    s.resize(800, 420);
    s.show();
    QCoreApplication::processEvents();
    const QPoint azTab(75, 170);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(azTab), QPointF(azTab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &press);
    if (s.currentTab() != setupOptFilm::tabAz) {
        fprintf(stderr, "bench_azimuth: the Azimuth tab did not open\n");
        return 1;
    }

    QImage img(800, 420, QImage::Format_RGB32);
    QPainter p(&img);
    const double fill = benchSupport::meanUs(rounds, [&] { p.fillRect(setupOptFilm::azRect, Qt::black); });
    fillByte = 0;
    const double empty = benchSupport::meanUs(rounds, [&] { s.tick(); });
    fillByte = 255;
    const double full = benchSupport::meanUs(rounds, [&] { s.tick(); });

    printf("azimuth tick, %d rounds each\n", rounds);
    printf("  bare fill of the scope area   %9.1f us\n", fill);
    printf("  tick, empty grid              %9.1f us  (%.1f x the fill, %.2f %% of 100 ms)\n", empty,
           empty / fill, empty / 1000.0);
    printf("  tick, full grid (65536 dots)  %9.1f us  (%.1f x the fill, %.2f %% of 100 ms)\n", full,
           full / fill, full / 1000.0);
    printf("  full / empty                  %9.1f\n", full / empty);
    return 0;
}
