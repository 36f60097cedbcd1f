#include "setup/linkVerb.h"

#include "core/zk.h"
#include "core/zkNet.h"

#include <cstdio>

namespace linkVerb {

std::string compose(const char* tmpl, const std::string& first, const std::string& second)
{
    char buf[64];
    snprintf(buf, sizeof buf, tmpl, first.c_str(), second.c_str());
    return buf;
}

int send(const char* tmpl, const std::string& first, const std::string& second)
{
    const std::string verb = compose(tmpl, first, second);
    printf("%s\n", verb.c_str());
    fflush(stdout);
    return net ? net->send(verb) : -1;
}

int sendPlain(const char* verb)
{
    return net ? net->send(verb) : -1;
}

} // namespace linkVerb
