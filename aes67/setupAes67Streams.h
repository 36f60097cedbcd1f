// "AES67 Streams Configuration" (setup screen 24): one AES67 stream at a
// time, chosen in the stream selector (rebuilt every second from the
// block): its name, Enable and AutoConf switches, address and port (typed
// on the keyboard; hidden while AutoConf is on), the routing of source
// channels into its channels (a channel is selected by touch, its source
// set by the knob), and the stream's SDP text on request. Also the sample
// rate (3 streams of 8 channels up to 48000 Hz, 4 of 4 above) and the
// volume-control mode. Stream changes send "^AWSTREAM<n>", n the stream's
// index + 1.
//
// The routing entry in use (stream x channels per stream + channel) never
// leaves cf.aes67Routes: the current stream follows the selector on every
// refresh, so it stays below the stream count also when the rate falls.
// While the engine reports no source channels the routing shows "-" and
// the knob does nothing.
#pragma once

#include "aes67/aes67Page.h"

#include <QRect>
#include <string>

struct aes67Stream;

class setupAes67Streams : public aes67Page {
    Q_OBJECT
public:
    enum { idSelector = 1, idRate, idVolMode, idName, idEnable, idAutoConf, idAddress, idPort, idSdp, idRoute0 };
    static constexpr int maxChannels = 8;

    setupAes67Streams();

    int currentStream() const { return stream; }
    int selectedChannel() const { return channel; }
    int streamCount() const { return streams; }
    int channelsPerStream() const { return channels; }
    bool sdpShown() const { return sdp; }
    static QRect sdpPanel() { return QRect(250, 100, 500, 300); }
    // Routing button c.
    static QRect routeRect(int c);

    // The text of routing button c of the current stream: the source
    // channel, 1-based, or "-" while there are no source channels.
    QString routeText(int c) const;
    // The change notice of the current stream ("^AWSTREAM1" to "^AWSTREAM4").
    std::string streamNotice() const;

    void knobEvent(int delta) override;

public slots:
    void changed() override;

protected:
    bool pressedFirst(QPoint p) override;
    void paintPage(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;
    // The current stream's fields (name, switches, address, port, routing, SDP button).
    void drawStream(QPainter* p);

private:
    aes67Stream& record() const;
    void notify();
    bool comboPress(int id, QPoint p);
    bool pressAt(QPoint p);

    bool sdp = false;
    int channel = -1;
    int stream = 0;
    int streams = 3;
    int channels = 8;
};
