#include "core/zkInput.h"

#include "core/zk.h"
#include "core/zkKnob.h"

#include <QKeyEvent>
#include <cstdio>

zkInput::zkInput()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

int zkInput::mouseHandler(QMouseEvent*)
{
    return 0;
}

void zkInput::grabKnob()
{
    if (knob)
        knob->grab(this);
    grabKeyboard();
}

void zkInput::releaseKnob()
{
    if (knob)
        knob->release(this);
    releaseKeyboard();
}

void zkInput::knobEvent(int delta)
{
    printf("zkinput: knobEvent %d\n", delta);
}

void zkInput::keyEvent(int, int) {}

void zkInput::configChanged() {}

void zkInput::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    QByteArray text = e->text().toLatin1();
    keyEvent(e->key(), text.isEmpty() ? 0 : (unsigned char)text[0]);
}
