// zkMgrStandin: a stand-in for the engine daemon, so that the panel runs and
// is tested without the processor.
//
//   zkMgrStandin [--log FILE] [--log-each] [--not-ready]
//
// The log counts the meter handshake instead of writing each request;
// --log-each writes every message on its own line.
//
// The token of the TCP link comes from the file named by ZK47_AUTH_FILE
// (default /rwm/zk47.auth); the unit's setup and operator passwords from
// ZK47_SETUP_PASSWORD and ZK47_OP_PASSWORD ("-", none, when unset).
// Scripting lines on standard input: one command a line; "help" lists them
// (the table is engineServer::scriptCommands).
// At its start it takes the automation file it kept (/rwm/automation.xml),
// when there is one: its Button events label the manual screen's buttons.
#include "engineServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void onStop(int)
{
    standin::engineServer::requestStop();
}

int usage()
{
    fprintf(stderr, "usage: zkMgrStandin [--log FILE] [--log-each] [--not-ready]\n");
    return 2;
}

std::string envOr(const char* name, const char* fallback)
{
    const char* v = getenv(name);
    return v && *v ? v : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    standin::serverOptions opt;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--log") && i + 1 < argc)
            opt.logPath = argv[++i];
        else if (!strcmp(argv[i], "--log-each"))
            opt.logEach = true;
        else if (!strcmp(argv[i], "--not-ready"))
            opt.notReady = true;
        else
            return usage();
    }
    opt.setupPassword = envOr("ZK47_SETUP_PASSWORD", "-");
    opt.opPassword = envOr("ZK47_OP_PASSWORD", "-");
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGTERM, onStop);
    signal(SIGINT, onStop);
    standin::engineServer server(opt);
    return server.run();
}
