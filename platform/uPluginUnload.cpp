#include "uPluginUnload.h"

#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QClipboard>
#include <QMetaType>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <typeinfo>

namespace {

struct TFindImage {
    const void* Address = nullptr;
    std::string Path;
    std::vector<std::pair<uintptr_t, uintptr_t>> Ranges;
};

int FindImage(dl_phdr_info* Info, size_t, void* Data) {
    auto* find = static_cast<TFindImage*>(Data);
    const auto address = reinterpret_cast<uintptr_t>(find->Address);
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    bool holds = false;
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = Info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD) continue;
        const uintptr_t begin = Info->dlpi_addr + p.p_vaddr;
        const uintptr_t end = begin + p.p_memsz;
        ranges.emplace_back(begin, end);
        holds = holds || (address >= begin && address < end);
    }
    if (!holds) return 0;
    find->Path = Info->dlpi_name ? Info->dlpi_name : "";
    find->Ranges = std::move(ranges);
    return 1;
}

int CollectPaths(dl_phdr_info* Info, size_t, void* Data) {
    if (Info->dlpi_name && *Info->dlpi_name) static_cast<std::vector<std::string>*>(Data)->emplace_back(Info->dlpi_name);
    return 0;
}

// The class of a live object, by where its type information lies: a class of the plug-in has it
// in the plug-in, whether or not it declares Q_OBJECT.
bool OfLibrary(const QObject* Object, const TLibraryImage& Image) { return Image.Contains(&typeid(*Object)); }

QString Describe(const QObject* Object) {
    QString d = QString::fromLatin1(Object->metaObject()->className());
    if (!Object->objectName().isEmpty()) d += QLatin1Char(' ') + Object->objectName();
    return d;
}

// The first object below Root (Root included) whose class belongs to Image.
const QObject* ObjectOfLibrary(const QObject* Root, const TLibraryImage& Image) {
    if (OfLibrary(Root, Image)) return Root;
    for (const QObject* child : Root->children())
        if (const QObject* found = ObjectOfLibrary(child, Image)) return found;
    return nullptr;
}

// A clipboard text handed over as it was (a literal of the plug-in, say) keeps pointing into the
// library; the clipboard then gets the same formats as bytes of its own.
void OwnClipboardCopy(const TLibraryImage& Image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
        const QMimeData* data = clipboard->mimeData(mode);
        if (!data) continue;
        const QString text = data->hasText() ? data->text() : QString();
        const QString html = data->hasHtml() ? data->html() : QString();
        if (!OfLibrary(data, Image) && !Image.Contains(text.constData()) && !Image.Contains(html.constData())) continue;
        auto* copy = new QMimeData();
        for (const QString& format : data->formats()) copy->setData(format, data->data(format));
        clipboard->setMimeData(copy, mode);
    }
}

void CloseToolTips() {
    // The tool tip window outlives the widget it was shown for by a moment and may show its text.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel")) delete w;
}

}  // namespace

TLibraryImage TLibraryImage::Holding(const void* Address) {
    TFindImage find;
    find.Address = Address;
    dl_iterate_phdr(FindImage, &find);
    TLibraryImage image;
    image.FPath = std::move(find.Path);
    image.FRanges = std::move(find.Ranges);
    return image;
}

bool TLibraryImage::Contains(const void* Address) const {
    const auto a = reinterpret_cast<uintptr_t>(Address);
    return std::any_of(FRanges.begin(), FRanges.end(), [a](const auto& r) { return a >= r.first && a < r.second; });
}

std::vector<std::string> LoadedLibraryPaths() {
    std::vector<std::string> paths;
    dl_iterate_phdr(CollectPaths, &paths);
    return paths;
}

TPluginCallWatch::TPluginCallWatch() : FLibraries(LoadedLibraryPaths()) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        FWindows = QSet<QWidget*>(windows.begin(), windows.end());
    }
}

void TPluginCallWatch::PinNewDependencies(const TLibraryImage& Plugin) const {
    for (const std::string& path : LoadedLibraryPaths()) {
        if (path == Plugin.Path() || std::find(FLibraries.begin(), FLibraries.end(), path) != FLibraries.end()) continue;
        // Qt's libraries keep state of their own in Qt's registries for the life of the process.
        if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
}

std::string TPluginCallWatch::Settle(const TLibraryImage& Plugin) const {
    if (Plugin.Empty()) return "its place in memory is unknown";
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return "";
    // Whatever is still posted runs now, while its code is there: queued calls first, then the
    // deferred deletes (which the event loop would only run after the caller's event returned).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool widgets = qobject_cast<QApplication*>(app) != nullptr;
    if (widgets) CloseToolTips();
    if (qobject_cast<QGuiApplication*>(app)) OwnClipboardCopy(Plugin);

    QObjectList roots{app};
    for (QWindow* w : QGuiApplication::topLevelWindows()) roots.append(w);
    if (widgets)
        for (QWidget* w : QApplication::topLevelWidgets()) roots.append(w);
    for (const QObject* root : roots)
        if (const QObject* o = ObjectOfLibrary(root, Plugin))
            return "an object of the plug-in is still alive: " + Describe(o).toStdString();
    if (widgets)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!FWindows.contains(w)) return "a window made during the call is still there: " + Describe(w).toStdString();

    // Custom meta types are numbered from User + 1 up; only one that Qt's own unregistering left
    // would leave a gap, so a run of unused numbers ends the registry.
    for (int id = QMetaType::User + 1, unused = 0; unused < 64; ++id) {
        if (!QMetaType::isRegistered(id)) {
            ++unused;
            continue;
        }
        unused = 0;
        const QMetaType type(id);
        if (Plugin.Contains(type.iface()) || Plugin.Contains(type.name()))
            return std::string("a meta type of the plug-in is registered: ") + type.name();
    }
    return "";
}
