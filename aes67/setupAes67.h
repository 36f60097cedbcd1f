// "AES67" (setup screen 21): read-only overview of the AES67 interface
// board - its Ethernet link and address, the PTP clock (port state,
// grandmaster, offset), the streams with their source channels and
// states, the sample rate and the firmware revision - repainted every
// second while shown, and the way into the network (22), PTP (23),
// streams (24) and firmware update (25) screens. Writes and sends nothing.
#pragma once

#include "aes67/aes67Page.h"

#include <QString>
#include <cstdint>

class setupAes67 : public aes67Page {
    Q_OBJECT
public:
    enum { idNet = 1, idPtp, idStreams, idUpdate };

    setupAes67();

    // The texts of the page, from the block as it is now.
    static QString gmIdText(const uint8_t (&id)[8]);
    static QString offsetText(int64_t ns);
    static QString revisionText(int32_t rev);
    static QString ptpText();                  // "Status: <port state>"
    static QString stateText(int stream);      // the stream's state, "???" when unknown
    // Stream rows shown: 3 up to 48000 Hz, 4 above.
    static int rowCount();
    // The source channels of a stream, 1-based, joined by ",".
    static QString sourceList(int stream);
    // The screen a press at p opens (22 to 25), 0 for none.
    static int target(QPoint p);

protected:
    bool pressedFirst(QPoint p) override;
    void paintPage(QPainter& p) override;
};
