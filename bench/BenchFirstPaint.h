#pragma once
// The end of a start-up side of bench_startup: once the window it waits for has painted, the
// process writes one line, "painted N" (N: the shared objects loaded by then, the program itself
// not counted), and ends at once; what comes after the first paint is not timed.
// With TIRROWAN_BENCH_OBJECTS set, the names of those shared objects go to the error output too,
// one a line, to see what a start loads before its first paint.
#include <link.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline int LoadedObjects(bool List) {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void* Data) {
            if (!Info->dlpi_name || !*Info->dlpi_name) return 0;   // the program itself
            ++*static_cast<int*>(Data);
            return 0;
        },
        &count);
    if (List)
        dl_iterate_phdr(
            [](dl_phdr_info* Info, size_t, void*) {
                if (Info->dlpi_name && *Info->dlpi_name) std::fprintf(stderr, "%s\n", Info->dlpi_name);
                return 0;
            },
            nullptr);
    return count;
}

// Posted from within the paint: handled after the paint and the flush of this turn of the event
// loop, before any other posted event (a start-up step the paint queued, say), so the side ends
// with its window on the screen and nothing more.
class TFirstPaintEnd : public QObject {
public:
    // Line: what to write ("painted", or what tells the bench the wrong window painted).
    static void Post(const char* Line) {
        static TFirstPaintEnd end;
        end.FLine = Line;
        QCoreApplication::postEvent(&end, new QEvent(QEvent::User), Qt::HighEventPriority);
    }

protected:
    bool event(QEvent* Event) override {
        if (Event->type() != QEvent::User) return QObject::event(Event);
        const int objects = LoadedObjects(std::getenv("TIRROWAN_BENCH_OBJECTS") != nullptr);
        std::printf("%s %d\n", FLine, objects);
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    const char* FLine = "painted";
};

}  // namespace bench
