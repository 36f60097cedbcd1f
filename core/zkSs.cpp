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

// One "SCREENSAVE OFF" per wake-up: hiding the windows tells the engine;
// before the first save there are no windows, and only the modes that told
// the engine something at save time tell it the saver is off.
void zkSs::restore()
{
    if (pictures) {
        pictures->disable();
        return;
    }
    int mode = cf ? cf->ssMode : 0;
    if (mode == 1 || mode == 3)
        send("SCREENSAVE OFF");
}
