// Error and warning overlay. Placeholder until the overlay is built: it
// keeps the request interface so that callers can use it.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class errorBox : public QFrame {
    Q_OBJECT
public:
    explicit errorBox(QWidget* parent = nullptr);

    // Request functions; safe from any thread.
    void on(const char* text, QColor fill, QColor textColor);
    void off();

signals:
    void _sigon(QString text, QColor fill, QColor textColor);
    void _sigoff();
};
