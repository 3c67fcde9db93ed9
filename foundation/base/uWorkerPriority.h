#pragma once
// The priority of the program's background workers (downloads, the dividend table's conversion).

// Lowers the calling thread to the lowest normal priority: nice 19 in the batch class. The user's
// own work comes first, yet a worker still gets time within seconds on a desktop whose cores are
// busy (the idle class would get none there). Refusal (a restricted container) leaves the normal
// class.
void LowerWorkerPriority();

// Test seam: with TIRROWAN_DOWN_WORKERS=normal in the environment the workers keep the normal
// priority, so a test run that keeps every core busy never waits for a low-priority thread to get
// time.
bool WorkersKeepNormalPriority();
