#include "alertBox.h"

alertBox::alertBox(QWidget* parent) : QFrame(parent) {}

void alertBox::on(QString text)
{
    emit _sigon(text);
}

void alertBox::on(const char* text)
{
    on(tr(text));
}

void alertBox::on(std::string text)
{
    on(QString::fromStdString(text));
}

void alertBox::off()
{
    emit _sigoff();
}
