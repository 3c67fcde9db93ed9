#include "uPluginLauncher.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <filesystem>
#include <mutex>

#include "MessageService.h"
#include "base/uCommonFuncs.h"
#include "uPluginUnload.h"

namespace {
std::mutex gFolderLock;
std::string gFolderOverride;

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return IncludeTrailingSlash(exe.parent_path().string());
}

// Unloads the library however the call ends, unless Keep says why it must stay.
struct TLibraryGuard {
    QLibrary& Lib;
    std::string Keep;
    ~TLibraryGuard() {
        if (Keep.empty()) {
            Lib.unload();
            return;
        }
        // Unloading now would leave Qt with code or data that are gone; the library stays loaded
        // for the life of the process (this reference is never given back).
        qWarning("%s stays loaded: %s", qPrintable(Lib.fileName()), Keep.c_str());
    }
};
}  // namespace

std::string PluginFolder() {
    {
        std::lock_guard<std::mutex> g(gFolderLock);
        if (!gFolderOverride.empty()) return gFolderOverride;
    }
    static const std::string folder = ExecutableFolder();
    return folder;
}

void SetPluginFolder(const std::string& Folder) {
    std::lock_guard<std::mutex> g(gFolderLock);
    gFolderOverride = IncludeTrailingSlash(Folder);
}

std::string PluginFileName(const std::string& BaseName) { return PluginFolder() + "lib" + BaseName + ".so"; }

bool ShowPluginMainFrm(const std::string& BaseName, int Kind, const char* Code, const char* Name) {
    const std::string folder = PluginFolder();
    if (folder.empty() || folder.front() != '/') return false;   // only an absolute path is ever loaded
    const QString path = QString::fromStdString(PluginFileName(BaseName));
    if (!QFileInfo(path).isFile()) return false;
    QLibrary lib(path);
    const TPluginCallWatch watch;
    if (!lib.load()) return false;
    TLibraryGuard guard{lib, {}};
    auto entry = reinterpret_cast<TShowMainFrmProc>(lib.resolve("ShowMainFrm"));
    if (!entry) {
        // The loader's own words when it kept them (dlerror), else Qt's.
        const char* loaderText = dlerror();
        throw EPluginError("Cannot resolve symbol \"ShowMainFrm\" in " + path.toStdString() + ": " +
                           (loaderText ? std::string(loaderText) : lib.errorString().toStdString()));
    }
    const TLibraryImage image = TLibraryImage::Holding(reinterpret_cast<const void*>(entry));
    watch.PinNewDependencies(image);
    entry(nullptr, Kind, Code, Name);
    guard.Keep = watch.Settle(image);
    return true;
}

bool RunPlugin(const std::string& BaseName, int Kind, const char* Code, const char* Name) {
    try {
        return ShowPluginMainFrm(BaseName, Kind, Code, Name);
    } catch (const EPluginError& e) {
        MessageService::current().error(QString::fromStdString(e.what()));
        return false;
    }
}

void ShowFundSalesForm(const std::string& Code, const std::string& Name) {
    RunPlugin("Druvaine", PluginKindSales, Code.c_str(), Name.c_str());
}

void ShowFundNetValueForm(const std::string& Code, const std::string& Name) {
    RunPlugin("Druvaine", PluginKindNetValue, Code.c_str(), Name.c_str());
}
