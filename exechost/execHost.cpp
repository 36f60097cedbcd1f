// execHost: runs the shell command lines that its client sends over the
// command queue pair of an identifier and answers each with its status.
#include "core/zkutil.h"

#include <cstdio>

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc != 2) {
        printf("arg error\n");
        return 1;
    }
    printf("ident <%s>\n", argv[1]);
    static ZkUtil host;
    host.cmdInit(argv[1]);
    host.cmdLoop();
}
