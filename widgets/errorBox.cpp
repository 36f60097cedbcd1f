#include "errorBox.h"

#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>

errorBox::errorBox(QWidget* parent)
    : overlayFrame(parent), dismissButton(new lwButton(400, 320, 100, 40)),
      textRect(centeredRect(400, 200, 400, 200))
{
    dismissButton->radius = 6;
    paintKit::style(*dismissButton, paintKit::look::standard);
    dismissButton->text = tr("Dismiss");

    connect(this, &errorBox::_sigoff, this, &errorBox::_off);
    connect(this, &errorBox::_sigon, this, &errorBox::_on);
    setVisible(false);
}

errorBox::~errorBox() = default;

QRect errorBox::dismissRect() const
{
    return dismissButton->rect;
}

void errorBox::on(QString text, QColor fill, QColor textColour)
{
    emit _sigon(text, fill, textColour);
}

void errorBox::on(const char* text, QColor fill, QColor textColour)
{
    on(QString::fromLatin1(text ? text : ""), fill, textColour);
}

void errorBox::on(std::string text, QColor fill, QColor textColour)
{
    on(QString::fromLatin1(text.c_str()), fill, textColour);
}

void errorBox::off()
{
    emit _sigoff();
}

void errorBox::_on(QString message, QColor fill, QColor textColour)
{
    text = message;
    fillColor = fill;
    textColor = textColour;
    bringUp();
    restartRaiseTimer();
}

void errorBox::_off()
{
    stopRaiseTimer();
    setVisible(false);
}

void errorBox::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (dismissButton->rect.contains(e->position().toPoint()))
        _off();
}

void errorBox::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        paintKit::setFont(p, 18);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fillColor);
        p.drawRoundedRect(200, 100, 400, 250, 10, 10);
        p.setPen(QPen(textColor, 1));
        p.drawText(textRect, 0x1084, text);
        p.setPen(QPen(Qt::black, 1));
        dismissButton->draw(&p);
    }
    QFrame::paintEvent(e);
}
