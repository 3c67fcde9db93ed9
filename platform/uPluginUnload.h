#pragma once
// What must hold before the launcher may unload a plug-in library after its call: nothing made by
// the plug-in may outlive it, because Qt would later run or read code and data that are gone.
//
//   TLibraryImage: the mapped segments of one loaded library, to ask whether an address (an
//     object's type, a text's characters, a meta type) lies in it.
//   TPluginCallWatch: taken before the call (windows and libraries present then). Its
//     PinNewDependencies keeps the libraries the plug-in pulled in (Qt's own, say) loaded for good,
//     so that unloading takes only the plug-in's own code. Its Settle, after the call, delivers
//     the events still posted (deferred deletes among them), closes a tool tip, gives the
//     clipboard its own copy of a text that lies in the library, and returns why the library must
//     stay loaded, or "" when it may go:
//       - an object of a class of the plug-in is still alive (below a window or the application);
//       - a window made during the call is still there;
//       - a meta type the plug-in registered is still in Qt's registry.
#include <QSet>

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

class QWidget;

class TLibraryImage {
public:
    // The library that holds Address; empty when none does.
    static TLibraryImage Holding(const void* Address);
    bool Contains(const void* Address) const;
    bool Empty() const { return FRanges.empty(); }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    std::vector<std::pair<uintptr_t, uintptr_t>> FRanges;   // [begin, end) of each loaded segment
};

// Names (paths) of every library loaded in the process.
std::vector<std::string> LoadedLibraryPaths();

class TPluginCallWatch {
public:
    TPluginCallWatch();
    // Marks as never to be unloaded every library loaded since the watch was taken, but Plugin.
    void PinNewDependencies(const TLibraryImage& Plugin) const;
    std::string Settle(const TLibraryImage& Plugin) const;

private:
    std::vector<std::string> FLibraries;
    QSet<QWidget*> FWindows;
};
