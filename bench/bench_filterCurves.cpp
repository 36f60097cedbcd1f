// Speed of the filter shapes on the offscreen platform:
// - plotting all shapes of a channel (parametric: three filters; speaker:
//   nine at Q 0.1 and nine at Q 10) beside a bare fill of the plot area;
// - one knob edit (one shape recomputed, its old and new area repainted,
//   with the edited button) beside a full repaint of the plot. The edit
//   should be a small fraction of the full repaint.
// The screens' trace lines go to /dev/null while they are measured.
#include "benchApp.h"
#include "benchSupport.h"
#include "core/guiColors.h"
#include "core/zk.h"
#include "setup/setupPm.h"
#include "setup/setupSpkFilt.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int rounds = 200;

double perCallUs(const std::function<void()>& call)
{
    return benchSupport::bestBatchUs(rounds, call, 10);
}

void tap(QWidget& w, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

double bareFill(const QRect& area)
{
    QImage img(800, 420, QImage::Format_RGB32);
    return perCallUs([&] {
        QPainter p(&img);
        p.fillRect(area, QColor(0, 0, 30));
    });
}

template <typename S>
double plotAll(S& s, const QRect& area)
{
    QImage img(800, 420, QImage::Format_RGB32);
    return perCallUs([&] {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        s.plotFilterCurves(&p, area);
    });
}

template <typename S>
void editBeside(S& s, const char* name, int slot)
{
    s.show();
    QCoreApplication::processEvents();
    double full = 0, edit = 0, button = 0, area = 0;
    {
        benchSupport::quietOutput quiet;
        tap(s, s.controls.center(S::idGain));
        full = perCallUs([&] { s.repaint(S::plotRect); });
        button = perCallUs([&] { s.repaint(s.controls.rect(S::idGain)); });
        const QRect shape = s.shapes().dirty(slot, s.selected());
        area = perCallUs([&] { s.repaint(shape); });
        int sign = 1;
        edit = perCallUs([&] {
            s.knobEvent(sign);
            sign = -sign;
            s.tick();
        });
    }
    printf("%-10s knob edit %8.1f us, full plot repaint %8.1f us: %.3f of full\n", name, edit, full,
           edit / full);
    printf("%-10s (of the edit: the shape's area alone %.1f us, the button alone %.1f us)\n", name, area,
           button);
    s.hide();
}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp a(argc, argv);
    static SharedConfig block;
    memset(static_cast<void*>(&block), 0, sizeof block);
    cf = &block;
    GuiColors colours;
    st.theme = &colours;
    block.numChans = 16;
    block.numOutputs = 16;
    st.curChannel = 1;
    for (int k = 0; k < 3; ++k)
        block.pFilters[0][k] = {1, 200 * (k + 1) * (k + 1), 10 + 10 * k, 60 - 40 * k};

    std::unique_ptr<setupPm> pm;
    std::unique_ptr<setupSpkFilt> spk;
    {
        benchSupport::quietOutput quiet;
        pm = std::make_unique<setupPm>();
        block.rtaInput = 0;
        pm->setChannel(1);
        spk = std::make_unique<setupSpkFilt>();
    }
    const double fillPm = bareFill(setupPm::plotRect);
    const double fillSpk = bareFill(setupSpkFilt::plotRect);
    printf("bare fill of the plot area: parametric %.1f us, speaker %.1f us\n", fillPm, fillSpk);
    const double pmPlot = plotAll(*pm, setupPm::plotRect);
    printf("parametric, 3 shapes      %8.1f us  (%.2f x fill)\n", pmPlot, pmPlot / fillPm);
    struct spkCase {
        const char* name;
        int q;
    } cases[] = {{"speaker, 9 at Q 0.1", 1}, {"speaker, 9 at Q 10", 100}};
    for (const spkCase& c : cases) {
        for (int k = 0; k < 9; ++k)
            block.spkFilters[0][k] = {40 * (k + 1) * (k + 1), c.q, 120 - 80 * k};
        {
            benchSupport::quietOutput quiet;
            spk->setChannel(1);
        }
        const double t = plotAll(*spk, setupSpkFilt::plotRect);
        printf("%-25s %8.1f us  (%.2f x fill)\n", c.name, t, t / fillSpk);
    }
    editBeside(*pm, "parametric", 0);
    for (int k = 0; k < 9; ++k)
        block.spkFilters[0][k] = {40 * (k + 1) * (k + 1), 10, 120 - 80 * k};
    {
        benchSupport::quietOutput quiet;
        spk->setChannel(1);
    }
    editBeside(*spk, "speaker", 0);
    pm.reset();
    spk.reset();
    st.theme = nullptr;
    cf = nullptr;
    return 0;
}
