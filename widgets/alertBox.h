// The "Please Wait..." and message overlay (global `alert`): a translucent
// panel in the middle of the screen over whatever is shown. It is up from
// start until the engine reports that it is ready; after that it shows the
// messages that it is asked to show. Requests may come from any thread: they
// reach the GUI thread through the overlay's own signals.
#pragma once

#include "overlayFrame.h"

#include <QString>
#include <atomic>
#include <memory>
#include <string>

class lwButton;

class alertBox : public overlayFrame {
    Q_OBJECT
public:
    explicit alertBox(QWidget* parent = nullptr);
    ~alertBox() override;

    // Request functions; safe from any thread. The two characters backslash
    // and n in a text stand for a line break. Made on the GUI thread, the
    // overlay has been painted when they return (unless a paintLater
    // lives); from another thread they reach the slots below through the
    // overlay's own signals.
    void on(QString text);
    void on(const char* text);       // translated
    void on(std::string text);       // translated
    void off();

    // Start-up hold: while set, a request to hide puts "Please Wait..." back
    // up. Cleared once, when the engine reports that it is ready.
    std::atomic<int> bootHold{1};

    // The text on the panel now (GUI thread).
    QString text() const;

signals:
    void _sigon(QString text);
    void _sigoff();

public slots:
    // The receiving end of a request: the text and the visibility change at
    // once, the paint follows in the event loop (one paint for all the
    // requests taken in before it).
    void _on(QString text);
    void _off();

protected:
    void paintEvent(QPaintEvent* e) override;
    // During the start-up hold, a window added later to the panel (the
    // screen stack, a pop-up) must not cover the wait.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::unique_ptr<lwButton> panel;
};
