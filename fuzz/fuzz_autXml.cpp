// Fuzz target: arbitrary bytes as the engine's automation file. The reader
// must never crash, and whatever it reads must be written and read again
// to the very same file (the writer can carry every text the reader gives).
#include "automation/automation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string inPath, outPath;
automation* model;
automation* again;

void writeFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string dir = "/tmp/fuzz_autXml." + std::to_string(getpid());
    inPath = dir + ".in.xml";
    outPath = dir + ".out.xml";
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    // No shared block and no engine link: loading reads the missing file,
    // migrates nothing and sends nothing.
    model = new automation;
    again = new automation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(inPath, data, size);
    if (model->readXml(inPath) != 0)
        return 0;
    std::string doc, why;
    if (!model->toXml(&doc, &why)) {
        fprintf(stderr, "read a text the writer refuses: %s\n", why.c_str());
        abort();
    }
    writeFile(outPath, doc.data(), doc.size());
    if (again->readXml(outPath) != 0)
        abort();
    std::string second;
    if (!again->toXml(&second, &why) || second != doc) {
        fprintf(stderr, "second round differs\n");
        abort();
    }
    return 0;
}
