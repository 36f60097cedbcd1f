// Cost of the meter block's repaints: a bars-only repaint of 16 meters beside
// a full repaint of the block and beside a bare fill of the same area, as the
// main screen does them every 50 ms while readings arrive.
#include "benchApp.h"
#include "benchSupport.h"
#include "core/zk.h"
#include "widgets/vuBars.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Mean microseconds of one paint over the given number of rounds. Every round draws into one 800 x
// 480 image through one painter, and the second argument counts 0, 1, 2, … so that each round can
// write a fresh reading first.
double perPaintUs(int rounds, const std::function<void(QPainter&, int)>& paint)
{
    QImage img(800, 480, QImage::Format_RGB32);
    // QImage leaves new pixels undefined, so the background is filled once before any timed paint.
    img.fill(QColor(0, 0, 30));
    QPainter p(&img);
    int i = 0;
    return benchSupport::meanUs(rounds, [&] { paint(p, i++); });
}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp a(argc, argv);
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    cf->numChans = 16;
    cf->vuChans = 0xffff;
    for (int i = 0; i < 16; ++i)
        snprintf(cf->chanNames[i], sizeof cf->chanNames[i], "Chan%d", i + 1);
    vuBars vu(QPoint(0, 60));
    const int rounds = argc > 1 ? atoi(argv[1]) : 2000;
    const QColor bg(0, 0, 30);

    // New levels for all 16 channels in each round. For round 1, channel 2: level (7 + 22) % 80 =
    // 29, state 26. Levels of 3 or below give state 1.
    auto reading = [&](int i) {
        for (int c = 0; c < 16; ++c) {
            cf->vuLevels[c] = (i * 7 + c * 11) % 80;
            cf->vuStates[c] = cf->vuLevels[c] > 3 ? cf->vuLevels[c] - 3 : 1;
        }
    };
    const QRect all(0, 0, 800, 480);
    const double fill = perPaintUs(rounds, [&](QPainter& p, int) { p.fillRect(vu.barRect, bg); });
    const double bars = perPaintUs(rounds, [&](QPainter& p, int i) {
        reading(i);
        p.fillRect(vu.barRect, bg);
        // The event's region is just the bars' rect, while the full repaint below passes the whole
        // image.
        QPaintEvent e(vu.barRect);
        vu.draw(&p, &e);
    });
    const double full = perPaintUs(rounds, [&](QPainter& p, int i) {
        reading(i);
        p.fillRect(vu.blockRect, bg);
        QPaintEvent e(all);
        vu.draw(&p, &e);
    });
    printf("16 meters, %d paints each\n", rounds);
    printf("bare fill of the bars' area  %8.1f us\n", fill);
    printf("bars-only repaint            %8.1f us\n", bars);
    printf("full repaint of the block    %8.1f us\n", full);
    printf("bars-only / full             %8.2f\n", bars / full);
    printf("bars-only / bare fill        %8.2f\n", bars / fill);
    cf = nullptr;
    return 0;
}
