#pragma once
// What a process meets only once, readied before its first page: the decode table of the saved
// files' texts, and a frame of each kind of page (market table, value history with its chart,
// report period with charts, profile grid) built, laid out and painted off screen once, so the
// classes, style polish, chart machinery, font engines and the glyphs of figures are loaded
// when the user asks for a page. The host builds the data pages' window behind its login window;
// the steps run one per turn of the event loop from there, so the login window keeps taking keys;
// a frame is built, laid out, painted, has its fonts drawn (one per step) and is freed in steps of
// their own.
// The dividend table's conversion into the status file starts at once, on a worker of its own.
#include <functional>

class QString;
class QWidget;

// Starts the steps for the data pages' window Window (nothing once it is gone); Done, when given,
// is called after the last step.
void WarmUpPages(QWidget* Window, std::function<void()> Done = {});

// Called after every step with the step's name ("build 26", "paint 26"...) and its milliseconds,
// and with an empty name after the last step; a benchmark finds the longest step with it. An
// empty function removes the observer.
void SetWarmUpStepObserver(std::function<void(const QString& Step, double Ms)> Observer);
