#include "uQuendalServices.h"

#include <QUrl>

#include "base/IniFile.h"
#include "UrlOpener.h"
#include "base/uCommonFuncs.h"

std::string QuendalServerHost() {
    std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string QuendalServerUrl(const std::string& Path) {
    const std::string host = QuendalServerHost();
    return host.empty() ? std::string() : host + Path;
}

void OpenQuendalHelp() {
    const std::string url = QuendalServerUrl("/F10DATA/helpinfo/mainhelp.html");
    if (!url.empty()) UrlOpener::current().open(QUrl(QString::fromStdString(url)));
}

TAccountWindows& AccountWindows() {
    static TAccountWindows windows;
    return windows;
}
