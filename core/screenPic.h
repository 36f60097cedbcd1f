// The saver's two windows: the picture of the graphic mode and the
// wake-up window of the dim and black modes. Both cover the panel, start
// hidden and live as long as the program.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class zkPic;
class zkBlank;

class screenPic : public QObject {
public:
    screenPic();
    ~screenPic() override;

    // Shows the picture (picture != 0) or the wake-up window.
    void enable(int picture);
    // Hides both and tells the engine the saver is off.
    void disable();
    // The picture or the wake-up window is up.
    bool shown() const;

    QPointer<zkPic> pic;
    QPointer<zkBlank> blank;

    // Common set-up of a saver window: over the whole panel, hidden. It is
    // a child of the program's window when there is one, else a frameless
    // window of its own.
    static void prepare(QWidget* w);
    // A touch on a saver window: hide it, tell the engine.
    static void touched(QWidget* w, const char* trace);
};
