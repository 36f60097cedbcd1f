#include "errorBox.h"

errorBox::errorBox(QWidget* parent) : QFrame(parent) {}

void errorBox::on(const char* text, QColor fill, QColor textColor)
{
    emit _sigon(QString::fromUtf8(text), fill, textColor);
}

void errorBox::off()
{
    emit _sigoff();
}
