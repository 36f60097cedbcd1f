/*
 * Builds one button per non-empty name in cf->formatNames, in table order and six to a row,
 * marking the one equal to cf->format, and shows itself at once over an 800 x 480 area. A press on
 * a button commits that button's text as the format through notices::commitText; the next release,
 * wherever it lands, schedules deletion, so each instance lives for one touch. installHook sets
 * the zkInput hook that creates it with new, keeping no pointer.
 */
#include "formatSelector.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

QWidget* hostWindow(QWidget* parent)
{
    return parent ? parent : windowServer::instance()->topWindow();
}

} // namespace

formatSelector::formatSelector(QWidget* parent) : zkInput(hostWindow(parent))
{
    cycle = cycleOptions::none();  // its own show and hide handling
    setGeometry(0, 0, 800, 480);

    std::string current = cf ? fieldText(cf->format) : std::string();
    std::string names[maxFormats];
    // Only non-empty names are counted; empty entries between names are skipped. Without cf, count
    // stays 0.
    for (int i = 0; cf && i < maxFormats; ++i) {
        names[i] = fieldText(cf->formatNames[i]);
        if (!names[i].empty())
            ++count;
    }
    // Rows round up by six: 7 formats give 2 rows, panelTop 260 and height 140; 0 formats still
    // give 1 row.
    rows = (count - 1) / 6 + 1;
    // The panel grows upward from a fixed bottom at y 400.
    panelTop = 360 - rows * 50;
    panelHeight = rows * 50 + 40;

    int k = 0;
    for (int i = 0; i < maxFormats && k < count; ++i) {
        if (names[i].empty())
            continue;
        // Button k sits in column k % 6, row k / 6; k 7 is centred at (255, panelTop + 110).
        auto b = std::make_unique<lwButton>((k % 6) * 90 + 165, panelTop + (k / 6) * 50 + 60, 85, 40);
        b->radius = 6;
        b->fitMargin = 3;
        paintKit::style(*b, names[i] == current ? paintKit::look::active : paintKit::look::standard);
        b->setTextColor(paintKit::colour(paintKit::role::caption));
        b->setText(names[i].c_str());
        selButtons[size_t(k++)] = std::move(b);
    }

    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(paintKit::colour(paintKit::role::clear)));
    setPalette(pal);
    setAutoFillBackground(true);
    raise();
    setVisible(true);
}

formatSelector::~formatSelector() = default;

void formatSelector::installHook()
{
    // The new selector is parented to the triggering widget's window and freed by its own
    // deleteLater.
    zkInput::openFormatSelector = [](zkInput* from) { new formatSelector(from ? from->window() : nullptr); };
}

const lwButton* formatSelector::button(int k) const
{
    return k >= 0 && k < maxFormats ? selButtons[size_t(k)].get() : nullptr;
}

void formatSelector::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    const QPoint pos = e->position().toPoint();
    for (int i = 0; i < count; ++i) {
        const lwButton* b = selButtons[size_t(i)].get();
        if (!b || !b->rect.contains(pos) || !cf)
            continue;
        // The format committed is the button's own text.
        notices::commitText(notices::format, b->text.toLatin1().constData());
    }
}

void formatSelector::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // Any release closes the selector, so a touch outside the panel just dismisses it.
    deleteLater();
}

void formatSelector::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        // The gradient runs diagonally across the panel from its top left to its bottom right.
        QLinearGradient g(100, panelTop, 100 + panelWidth, panelTop + panelHeight);
        g.setColorAt(0, paintKit::top(paintKit::look::formatPanel));
        g.setColorAt(1, paintKit::bottom(paintKit::look::formatPanel));
        p.setBrush(g);
        QFont f = p.font();
        f.setWeight(QFont::Normal);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawRoundedRect(100, panelTop, panelWidth, panelHeight, 12, 12);
        p.setPen(QPen(paintKit::colour(paintKit::role::paper), 1));
        p.drawText(120, panelTop + 20, tr("Select Format:"));
        p.setPen(QPen(paintKit::colour(paintKit::role::caption), 1));
        for (int i = 0; i < count; ++i) {
            if (selButtons[size_t(i)])
                selButtons[size_t(i)]->draw(&p);
            else
                printf("bad bt %d\n", i);
        }
    }
    QFrame::paintEvent(e);
}
