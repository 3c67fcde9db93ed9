#pragma once
// The download workers run in Linux's idle scheduling class, so on a machine whose every core is
// busy (a parallel test run) they may get no time at all for minutes. A test that waits for many
// downloads moves this process's idle threads to the normal class while it waits; what it checks
// does not depend on the workers' priority.
#include <sched.h>

#include <dirent.h>

#include <cstdlib>
#include <string>

// Moves every thread of this process that is in the idle class to the normal class; the number moved.
inline int RaiseIdleThreads() {
    int moved = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        const pid_t tid = pid_t(std::strtol(e->d_name, nullptr, 10));
        if (sched_getscheduler(tid) != SCHED_IDLE) continue;
        sched_param p{};
        if (sched_setscheduler(tid, SCHED_OTHER, &p) == 0) ++moved;
    }
    closedir(dir);
    return moved;
}
