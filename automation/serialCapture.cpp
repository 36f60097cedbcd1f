/*
 * Drives the capture handshake over the shared block: start clears the fields and then raises the
 * flag with release order, while stop lowers it, fences, and copies and decodes the data field.
 * Each step reports to onStep when one is set; running, start, end and stop return early when no
 * block is attached.
 */
#include "automation/serialCapture.h"

#include "automation/automation.h"
#include "core/zk.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

std::function<void(const char* step)> serialCapture::onStep;

namespace {

void stepDone(const char* step)
{
    if (serialCapture::onStep)
        serialCapture::onStep(step);
}

} // namespace

// The acquire load pairs with the release stores in start and end.
bool serialCapture::running()
{
    return cf && __atomic_load_n(&cf->serialCapture, __ATOMIC_ACQUIRE) != 0;
}

void serialCapture::start()
{
    if (!cf)
        return;
    __atomic_store_n(&cf->serialCaptureWord, 0, __ATOMIC_RELAXED);
    stepDone("word cleared");
    memset(cf->serialCaptureData, 0, sizeof cf->serialCaptureData);
    stepDone("data cleared");
    // The cleared fields are in place before the engine sees the flag.
    __atomic_store_n(&cf->serialCapture, 1, __ATOMIC_RELEASE);
    stepDone("flag raised");
}

void serialCapture::end()
{
    if (!cf)
        return;
    __atomic_store_n(&cf->serialCapture, 0, __ATOMIC_RELEASE);
    stepDone("flag lowered");
}

serialCapture::result serialCapture::stop()
{
    if (!cf)
        return {};
    end();
    // Nothing of the data is read before the flag is down.
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    char copy[dataSize];
    static_assert(sizeof copy == sizeof cf->serialCaptureData, "the block's capture field");
    memcpy(copy, cf->serialCaptureData, sizeof copy);
    stepDone("data read");
    // Each copied byte is also printed to standard output as its index and two hex digits.
    for (size_t i = 0; i < sizeof copy; ++i)
        printf("%d: %2.2x\n", int(i), unsigned(static_cast<unsigned char>(copy[i])));
    return decode(copy, sizeof copy);
}

serialCapture::result serialCapture::decode(const char* data, size_t size)
{
    result r;
    // Without a zero byte all size bytes are taken: 40 non-zero bytes give a 40-character text.
    const size_t n = data ? strnlen(data, size) : 0;
    std::string text(data ? data : "", n);
    if (!automation::fileCarries(text)) {
        r.why = QCoreApplication::translate(
            "autEventEdit",
            "The captured serial data holds bytes that the automation file cannot keep.\n"
            "The match string was not changed.");
        return r;
    }
    r.ok = true;
    r.text = std::move(text);
    return r;
}
