#include "state.h"

state st;

state::state()
{
    pthread_mutex_init(&rtaLock, nullptr);
    pthread_mutex_init(&namesLock, nullptr);
    pthread_mutex_init(&paintLock, nullptr);
}

// The mutexes stay: a thread may still hold one while the process exits.
state::~state() = default;
