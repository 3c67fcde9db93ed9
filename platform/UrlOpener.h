#pragma once
// Opening a web page in the user's browser as a small injectable service: production uses
// QDesktopServices (DesktopUrlOpener), tests install a recorder (RecordingUrlOpener in
// ServiceRecorders.h). Whatever the service, only http and https URLs with a host ever reach it;
// no shell and no local file is ever opened this way.
#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Checks the URL (IsWebUrl) and hands it to openChecked; false when refused or not opened.
    bool open(const QUrl& url);

    static bool IsWebUrl(const QUrl& url);

    static UrlOpener& current();
    // Installs an opener (not owned); nullptr restores the desktop one.
    static void setCurrent(UrlOpener* opener);

protected:
    virtual bool openChecked(const QUrl& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
protected:
    bool openChecked(const QUrl& url) override;
};
