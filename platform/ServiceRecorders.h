#pragma once
// Recorders standing in for the platform services in tests and headless runs: they remember what
// would have been shown or opened and answer questions with a preset reply.
#include <QList>
#include <QString>
#include <QUrl>

#include "MessageService.h"
#include "UrlOpener.h"

class RecordingMessageService : public MessageService {
public:
    struct Entry {
        QString caption;
        QString text;
        Icon icon;
        bool isQuestion;
    };
    void message(const QString& caption, const QString& text, Icon icon) override {
        entries.append({caption, text, icon, false});
    }
    bool question(const QString& caption, const QString& text) override {
        entries.append({caption, text, Icon::Question, true});
        return answer;
    }
    QList<Entry> entries;
    bool answer = false;   // the reply to every question
};

class RecordingUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;
    bool result = true;

protected:
    bool openChecked(const QUrl& url) override {
        opened.append(url);
        return result;
    }
};

// Installs a service for the lifetime of the guard and restores the default afterwards.
template <typename Service>
class ScopedService {
public:
    explicit ScopedService(Service* s) { Service::setCurrent(s); }
    ~ScopedService() { Service::setCurrent(nullptr); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
};
