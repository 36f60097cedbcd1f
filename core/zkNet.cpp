#include "zkNet.h"

int zkNet::send(std::string)
{
    return -1;
}
