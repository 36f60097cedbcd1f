// The screen saver (global `ss`), installed in the window server's saver
// host. By cf.ssMode: 1 dim (wake-up window, "SCREENSAVE ON"), 2 graphic
// (full-screen picture), 3 black (wake-up window, "SCREENSAVE BLACK");
// 0 does nothing. The engine dims or blanks the panel itself.
#pragma once

#include "core/windowServer.h"

#include <functional>
#include <memory>
#include <string>

class screenPic;

class zkSs : public screenSaver {
public:
    zkSs();
    ~zkSs() override;

    // Ends the saver: tells the engine (dim and black modes), hides the
    // windows and tells it again.
    void restore() override;
    // Starts the saver in the mode of cf.ssMode; the level is not used.
    bool save(int level) override;
    // A window of the saver is up (the picture or the wake-up window).
    bool shown() const override;

    // The saver's windows, built at the first save and kept.
    screenPic* pictures = nullptr;

    // Every message of the saver to the engine goes through send(); by
    // default over the engine link (net), or to the function set here.
    using sender = std::function<int(const std::string&)>;
    static void setSender(sender s);
    static int send(const std::string& msg);

private:
    std::unique_ptr<screenPic> owned;
};
