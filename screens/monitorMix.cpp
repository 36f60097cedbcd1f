#include "screens/monitorMix.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "widgets/lwButton.h"
#include "widgets/textFit.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

monitorMix::monitorMix(QWidget* parent) : popupPanel(parent)
{
    chans = std::clamp(int(cf->numChans), 0, maxChans);
    const bool tall = cf->numChans == 16;
    panelHeight = tall ? 430 : 270;
    panelRect = new QRect(20, 25, 600, panelHeight);
    const int b = tall ? 395 : 235;
    plusBut = new lwButton(320, b + 25, 80, 50);
    minusBut = new lwButton(220, b + 25, 80, 50);
    closeBut = new lwButton(70, b + 25, 80, 50);
    plusBut->setText("+");
    minusBut->setText("-");
    closeBut->setText("Close");
    for (lwButton* x : {plusBut, minusBut, closeBut})
        x->radius = 6;
    for (int i = 0; i < chans; ++i) {
        const int col = i % 4, row = i / 4;
        levelBox[i] = new lwButton(70 + 140 * col, 125 + 80 * row, 40, 40);
        enableBox[i] = new lwButton(130 + 140 * col, 125 + 80 * row, 15, 15);
        levelBox[i]->radius = enableBox[i]->radius = 5;
        levelBox[i]->fitMargin = 2;
        nameRect[i] = centeredRect(100 + 140 * col, 95 + 80 * row, 80, 20);
    }
}

monitorMix::~monitorMix()
{
    for (lwButton* x : {plusBut, minusBut, closeBut})
        delete x;
    for (int i = 0; i < chans; ++i) {
        delete levelBox[i];
        delete enableBox[i];
    }
    delete panelRect;
}

void monitorMix::sendValues()
{
    notices::send(notices::monLevel);
}

void monitorMix::changed()
{
    refresh(*panelRect);
}

void monitorMix::stepLevel(int delta)
{
    if (selected < 0 || selected >= chans)
        return;
    // Bounded only at the end it moves toward.
    int32_t& level = cf->monLevels[selected];
    const int64_t v = int64_t(level) + delta;
    level = int32_t(delta > 0 ? std::min<int64_t>(v, 100) : std::max<int64_t>(v, 0));
    sendValues();
    refresh(levelBox[selected]->rect);
}

void monitorMix::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    e->accept();
    kickTimer();
    if (plusBut->rect.contains(pos)) {
        stepLevel(5);
    } else if (minusBut->rect.contains(pos)) {
        stepLevel(-5);
    } else if (closeBut->rect.contains(pos)) {
        disable();
    } else {
        for (int i = 0; i < chans; ++i) {
            if (levelBox[i]->rect.contains(pos)) {
                selected = i;
                refresh(levelBox[i]->rect);
                if (lastSelected >= 0)
                    refresh(levelBox[lastSelected]->rect);
                lastSelected = i;
                return;
            }
            if (enableBox[i]->rect.adjusted(-20, -20, 20, 20).contains(pos)) {
                notices::commit(notices::monChEn, int(uint32_t(cf->monChEn) ^ (1u << i)));
                refresh(enableBox[i]->rect);
                return;
            }
        }
    }
}

void monitorMix::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    paintKit::setFont(p, 18);
    drawPanel(&p, *panelRect);
    p.drawText(60, 55, tr("Monitor Mix"));
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(50, 75, 570, 75);
    p.setPen(QPen(Qt::black, 1));
    for (lwButton* x : {plusBut, minusBut, closeBut})
        drawGreyButton(&p, x);
    const QRect exposed = e->rect();
    for (int i = 0; i < chans; ++i) {
        lwButton* level = levelBox[i];
        if (level->rect.intersects(exposed)) {
            if (i == selected)
                paintKit::style(*level, paintKit::look::standard);
            else
                level->setColor(Qt::white);
            level->setTextColor(Qt::black);
            level->text = QString::asprintf("%3.1f", double(cf->monLevels[i]) / 10);
            level->draw(&p);
        }
        if (enableBox[i]->rect.intersects(exposed)) {
            enableBox[i]->setColor((cf->monChEn >> i) & 1 ? QColor(0, 0, 255) : QColor(Qt::white));
            enableBox[i]->draw(&p);
            textFit::drawInBox(&p, nameRect[i], Qt::AlignCenter,
                               QString::fromLatin1(fieldText(cf->chanNames[i]).c_str()));
        }
    }
    p.setPen(QPen(Qt::black, 1));
    p.end();
    QFrame::paintEvent(e);
}
