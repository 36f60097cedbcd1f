/*
 * Turns management verbs into text and puts them on the engine link. compose fills a 64-byte
 * buffer from a template, and send routes the result through sendTraced, which prints the masked
 * trace form before sending; sendPlain skips the print.
 */
#include "setup/linkVerb.h"

#include "core/zk.h"
#include "core/zkNet.h"

#include <cstdio>
#include <cstring>

namespace linkVerb {

std::string compose(const char* tmpl, const std::string& first, const std::string& second)
{
    char buf[64];
    snprintf(buf, sizeof buf, tmpl, first.c_str(), second.c_str());
    return buf;
}

int send(const char* tmpl, const std::string& first, const std::string& second)
{
    return sendTraced(compose(tmpl, first, second));
}

std::string traceForm(const std::string& verb)
{
    static const char* const secretKeys[] = {"_PWOP ", "_PWSETUP ", "_AUTH "};
    for (const char* key : secretKeys) {
        const size_t n = strlen(key);
        if (verb.compare(0, n, key) == 0)
            return verb.substr(0, n) + "***";
    }
    return verb;
}

int sendTraced(const std::string& verb)
{
    printf("%s\n", traceForm(verb).c_str());
    fflush(stdout);
    // Without a link object the result is -1 and nothing is sent.
    return net ? net->send(verb) : -1;
}

int sendPlain(const char* verb)
{
    return net ? net->send(verb) : -1;
}

} // namespace linkVerb
