/*
 * Lowers a worker thread's scheduling, with an environment switch that keeps workers at normal
 * priority.
 */
#include "base/uWorkerPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

void LowerWorkerPriority() {
    sched_param p{};
    p.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &p);
    // On Linux, a thread id here renices this thread alone.
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
}

bool WorkersKeepNormalPriority() {
    const char* v = std::getenv("TIRROWAN_DOWN_WORKERS");
    return v && std::string(v) == "normal";
}
