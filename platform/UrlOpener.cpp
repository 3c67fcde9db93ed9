/*
 * Gives the program one replaceable web opener: open passes only http and https URLs with a host
 * on to openChecked, and current falls back to a desktop opener while none is installed.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

#include <atomic>

namespace {
std::atomic<UrlOpener*> gCurrent{nullptr};
}

bool UrlOpener::IsWebUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool UrlOpener::open(const QUrl& url) { return IsWebUrl(url) && openChecked(url); }

UrlOpener& UrlOpener::current() {
    static DesktopUrlOpener desktop;
    UrlOpener* o = gCurrent.load();
    return o ? *o : desktop;
}

void UrlOpener::setCurrent(UrlOpener* opener) { gCurrent.store(opener); }

bool DesktopUrlOpener::openChecked(const QUrl& url) { return QDesktopServices::openUrl(url); }
