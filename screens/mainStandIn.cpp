/*
 * Stands in as screen 0 until the operating screens exist. Construction builds the Automation and
 * Menu buttons, sends a monitor-level request to open the engine link, and then blocks in
 * waitForEngine. When shown, it asks for a meter reading. A press on a button emits cs, and
 * painting shows the model name picked by variant above both buttons.
 */
#include "mainStandIn.h"

#include "core/zk.h"
#include "core/zkNet.h"
#include "widgets/lwButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <unistd.h>

mainStandIn::mainStandIn(bool v) : variant(v)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QColor("#080808"));
    setPalette(pal);
    setAutoFillBackground(true);
    autButton = std::make_unique<lwButton>(730, 320, 120, 60);
    menuButton = std::make_unique<lwButton>(730, 400, 120, 60);
    autButton->setText("Automation");
    menuButton->setText("Menu");
    for (lwButton* b : {autButton.get(), menuButton.get()}) {
        b->setColor(QColor("#d6d7da"), QColor("#4a4b4e"));
        b->radius = 10;
    }
    // The main screen's first engine message, which opens the link.
    if (net)
        net->send("MONITORLEVEL");
    waitForEngine();
}

mainStandIn::~mainStandIn() = default;

void mainStandIn::waitForEngine()
{
    // Leaves only once the engine has reported ready and is not running. The state is printed each
    // second, and the loop has no time limit.
    while (cf->mgrRdy == 0 || cf->mgrRunning != 0) {
        printf("gui sleeping mgrRdy=%d mgrRunning=%d\n", cf->mgrRdy, cf->mgrRunning);
        fflush(stdout);
        sleep(1);
    }
    cf->guiRdy = 1;
}

void mainStandIn::showEvent(QShowEvent*)
{
    // As the main screen: ask for a meter reading, which also reopens a
    // link that the engine was not yet taking at start.
    if (net)
        net->send("^READVU");
}

void mainStandIn::mousePressEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    // Automation emits 1 and Menu emits 2; a press outside both buttons is ignored.
    if (autButton->rect.contains(p))
        emit cs(1);
    else if (menuButton->rect.contains(p))
        emit cs(2);
}

void mainStandIn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 180, 640, 60), Qt::AlignCenter, variant ? "TN64" : "ZK47");
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::black);
    autButton->draw(&p);
    menuButton->draw(&p);
}
