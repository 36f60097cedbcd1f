// The error and warning overlay (global `err`): a coloured panel with the
// message and a "Dismiss" button over whatever is shown, up until the
// operator dismisses it or its caller takes it down. Callers pick the two
// colours with every text (errors red and yellow, warnings orange and
// black). Requests may come from any thread; the text travels to the GUI
// thread together with its colours, so a showing never mixes the colours of
// two requests.
#pragma once

#include "overlayFrame.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <memory>
#include <string>

class lwButton;

class errorBox : public overlayFrame {
    Q_OBJECT
public:
    explicit errorBox(QWidget* parent = nullptr);
    ~errorBox() override;

    // Request functions; safe from any thread. Texts are shown as given.
    // Made on the GUI thread, the box has been painted when on() returns;
    // from another thread they reach the slots below through the box's own
    // signals, and the paint follows in the event loop.
    void on(QString text, QColor fill, QColor textColor);
    void on(const char* text, QColor fill, QColor textColor);
    void on(std::string text, QColor fill, QColor textColor);
    void off();

    // What is shown now (GUI thread).
    const QString& message() const { return text; }
    QColor fill() const { return fillColor; }
    QColor textColour() const { return textColor; }
    QRect dismissRect() const;

signals:
    void _sigon(QString text, QColor fill, QColor textColor);
    void _sigoff();

public slots:
    void _on(QString text, QColor fill, QColor textColor);
    void _off();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<lwButton> dismissButton;
    QRect textRect;
    QString text;
    QColor fillColor;               // set by on(); an error's colours at first
    QColor textColor;
};
