#include "zkSs.h"

#include "core/screenPic.h"
#include "core/zk.h"
#include "core/zkNet.h"

namespace {

zkSs::sender& customSender()
{
    static zkSs::sender s;
    return s;
}

} // namespace

zkSs::zkSs() = default;

zkSs::~zkSs() = default;

void zkSs::setSender(sender s)
{
    customSender() = std::move(s);
}

int zkSs::send(const std::string& msg)
{
    if (customSender())
        return customSender()(msg);
    return net ? net->send(msg) : -1;
}

bool zkSs::save(int)
{
    if (!pictures) {
        owned = std::make_unique<screenPic>();
        pictures = owned.get();
    }
    switch (cf ? cf->ssMode : 0) {
    case 1:
        send("SCREENSAVE ON");
        pictures->enable(0);
        break;
    case 3:
        send("SCREENSAVE BLACK");
        pictures->enable(0);
        break;
    case 2:
        pictures->enable(1);
        break;
    default:
        break;
    }
    return true;
}

// The modes that told the engine something at save time tell it the saver
// is off; hiding the windows tells it again. So the dim and black modes send
// "SCREENSAVE OFF" twice, the others once (before the first save there are
// no windows: once in the dim and black modes, not at all in the others).
void zkSs::restore()
{
    int mode = cf ? cf->ssMode : 0;
    if (mode == 1 || mode == 3)
        send("SCREENSAVE OFF");
    if (pictures)
        pictures->disable();
}

bool zkSs::shown() const
{
    return pictures && pictures->shown();
}
