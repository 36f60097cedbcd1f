// "Please Wait..." and message overlay. Placeholder until the overlay is
// built: it keeps the request interface so that callers can use it.
#pragma once

#include <QFrame>
#include <QString>
#include <string>

class alertBox : public QFrame {
    Q_OBJECT
public:
    explicit alertBox(QWidget* parent = nullptr);

    // Request functions; safe from any thread.
    void on(QString text);
    void on(const char* text);
    void on(std::string text);
    void off();

    int bootHold = 1;

signals:
    void _sigon(QString text);
    void _sigoff();
};
