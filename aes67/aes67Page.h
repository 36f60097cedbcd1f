// What the AES67 pages (status, network, PTP, streams, firmware update)
// share on top of the setup screen: their heading (title at (20, 37), rule
// at y 48), the rounded panels they group values in, the routing rule of
// the streams, bounded reads of the block's texts, the touch area of a
// control (its rectangle grown by 20 pixels on every side) and keyboard
// entry straight into a field of the block with a pending change notice.
#pragma once

#include "setup/setupScreen.h"

#include <QMetaObject>
#include <QRect>
#include <QString>
#include <cstddef>
#include <string>

class aes67Page : public setupScreen {
    Q_OBJECT
public:
    aes67Page(const char* context, const char* title);

    // Streams and channels per stream at a sample rate: 3 of 8 up to
    // 48000 Hz, 4 of 4 above.
    static int streamsAt(int rate) { return rate > 48000 ? 4 : 3; }
    static int channelsAt(int rate) { return rate > 48000 ? 4 : 8; }
    // Entries of cf.aes67Routes.
    static constexpr int routeCount = 24;
    // The routing entry of a stream channel; -1 when it lies outside
    // cf.aes67Routes (so no caller reads or writes past it).
    static int routeEntry(int stream, int channel, int channels);

    // A text field of the block up to its terminating zero, never past
    // the field.
    static QString blockText(const char* field, std::size_t size);
    template <std::size_t N> static QString blockText(const char (&field)[N])
    {
        return blockText(field, N);
    }

    // The touch area of a control: its rectangle grown by 20 on every side.
    static QRect grown(const QRect& r) { return r.adjusted(-20, -20, 20, 20); }

    // The notice that the open keyboard entry sends when it ends.
    const std::string& pendingKey() const { return pending; }

public slots:
    // The keyboard closed (Ok or Cancel): send the pending notice, repaint.
    void kbok();

protected:
    // Draws the heading, then the page.
    void paintScreen(QPainter& p) final;
    virtual void paintPage(QPainter& p) = 0;

    // A text in "general.text" with its baseline starting at (x, y); with a
    // width, made smaller (then cut) to stay within it.
    static void text(QPainter& p, int x, int y, int px, const QString& t, int width = 0);

    // Opens the keyboard (reduced layout) on a field of the block; Ok
    // copies at most size - 1 characters into it, Cancel leaves it. Both
    // end in kbok(), which sends `key`.
    void editField(const QString& title, char* field, int size, const std::string& key);

private:
    QString heading;
    std::string pending;
    QMetaObject::Connection kbConnection;
};
