/*
 * Implements the base that every AES67 page shares. The constructor keeps a translated title that
 * paintScreen draws, with its rule, before it hands over to the page's paintPage. editField
 * records a notice and connects the keyboard's ok signal; kbok later drops that connection, sends
 * the notice and repaints.
 */
#include "aes67/aes67Page.h"

#include "core/notice.h"
#include "core/zk.h"
#include "widgets/kb.h"
#include "widgets/misc.h"
#include "widgets/textFit.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

aes67Page::aes67Page(const char* context, const char* title)
    : setupScreen(context, title, background::system)
{
    // The pages draw their heading a little higher than the base does.
    showHeading = false;
    heading = title ? trText(title) : QString();
}

int aes67Page::routeEntry(int stream, int channel, int channels)
{
    // At most four streams, and no more than the entries hold.
    const int streams = std::min(4, routeCount / std::max(channels, 1));
    if (stream < 0 || stream >= streams || channel < 0 || channels <= 0 || channel >= channels)
        return -1;
    // The product is taken in long long so that large arguments cannot overflow int. For example,
    // stream 2, channel 7 of 8 gives entry 23, the last of the 24.
    const long long e = (long long)stream * channels + channel;
    return e < routeCount ? int(e) : -1;
}

QString aes67Page::blockText(const char* field, std::size_t size)
{
    // strnlen stops at size, so a field with no terminating zero yields exactly size bytes.
    return QString::fromLatin1(field, int(strnlen(field, size)));
}

void aes67Page::paintScreen(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    text(p, 20, 37, 20, heading);
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, 48, 780, 48);
    p.setPen(plainPen(textColor(), 1));
    // Without the block the page's own content is skipped, but the heading is still drawn.
    if (cf)
        paintPage(p);
    p.setPen(plainPen(textColor(), 1));
}

void aes67Page::text(QPainter& p, int x, int y, int px, const QString& t, int width)
{
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, px);
    if (width > 0)
        textFit::drawLine(&p, x, y, t, width);
    else
        p.drawText(x, y, t);
}

void aes67Page::editField(const QString& title, char* field, int size, const std::string& key)
{
    pending = key;
    kb::launch(title, field, size, kb::LettersOnly);
    if (keyboard)
        kbConnection = connect(keyboard, &kb::ok, this, &aes67Page::kbok);
}

void aes67Page::kbok()
{
    // Dropping the connection first keeps a later keyboard entry from calling this slot again.
    disconnect(kbConnection);
    notices::send(pending);
    refresh();
}
