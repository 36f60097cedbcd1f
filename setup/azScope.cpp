/*
 * Fetches and draws the engine's azimuth grid. request() hands the question to the engine through
 * the block flag and polls using the replaceable sleep; paint() plots the grid. Both return at
 * once when cf is null.
 */
#include "setup/azScope.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/misc.h"

#include <QPainter>
#include <QThread>
#include <QVector>
#include <cstdio>

namespace {

void azScopeSleepReal(int ms) { QThread::msleep(ulong(ms)); }

bool ready()
{
    // Read from the block every time: the engine sets it from its process.
    return __atomic_load_n(&cf->azReady, __ATOMIC_ACQUIRE) != 0;
}

} // namespace

const QRect azScope::area(QPoint(512, 96), QPoint(767, 351));
void (*azScope::sleepMs)(int) = azScopeSleepReal;
void (*azScope::requested)() = nullptr;

uint8_t& azScope::cell(SharedConfig& block, int i, int k)
{
    // Masking wraps any index into 0..255, so 256 reads row 0 and -1 reads row 255.
    return block.azData[i & 255][k & 255];
}

bool azScope::request()
{
    if (!cf)
        return false;
    // The flag is cleared before the notice goes out, so a flag left set by an earlier answer
    // cannot count as this one.
    __atomic_store_n(&cf->azReady, 0, __ATOMIC_RELEASE);
    notices::send(notices::azData);
    if (requested)
        requested();
    for (int wait = 0; wait < polls && !ready(); ++wait)
        sleepMs(pollMs);
    // One more look after the last wait catches an answer that arrived during that wait.
    if (ready())
        return true;
    puts("Az GUI TO");
    fflush(stdout);
    return false;
}

void azScope::paint(QPainter& p)
{
    if (!cf)
        return;
    QVector<QPoint> lit;
    lit.reserve(4096);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) {
            // j counts down the screen, so k = 255 - j puts k 0 on the bottom row, as point()
            // does.
            uint8_t& c = cell(*cf, i, 255 - j);
            if (c == 0)
                continue;
            lit.append(QPoint(area.left() + i, area.top() + j));
            --c;
        }
    // Single pixels: no smoothing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(plainPen(paintKit::colour(paintKit::role::highlight), 1));
    p.drawPoints(lit.constData(), int(lit.size()));
    p.restore();
}
