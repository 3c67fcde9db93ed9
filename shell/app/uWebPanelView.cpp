#include "uWebPanelView.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <string>

#include "download/HttpClient.h"

namespace {
bool IsWeb(const QUrl& Url) {
    const QString scheme = Url.scheme().toLower();
    return (scheme == "http" || scheme == "https") && !Url.host().isEmpty();
}

QByteArray Fetch(const QUrl& Url, const std::atomic<bool>& Abort, size_t MaxBytes) {
    THttpOptions options;
    options.Abort = &Abort;
    options.MaxBytes = MaxBytes;
    std::vector<uint8_t> body;
    if (!HttpGet(Url.toString(QUrl::FullyEncoded).toStdString(), body, options).Ok) return {};
    return QByteArray(reinterpret_cast<const char*>(body.data()), static_cast<qsizetype>(body.size()));
}
}  // namespace

TWebPanelView::TWebPanelView(QWidget* Parent) : QTextBrowser(Parent) {
    setObjectName("WebBrowser1");
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TWebPanelView::~TWebPanelView() { StopWorker(); }

void TWebPanelView::StopWorker() {
    FAbort = true;
    if (FWorker.joinable()) FWorker.join();
    FAbort = false;
}

void TWebPanelView::Navigate(const QString& Url) {
    // Ends the previous page's transfers at once (aborted), then starts afresh.
    StopWorker();
    FUrl = QUrl(Url);
    FRequested.clear();
    FPending.clear();
    FImages.clear();
    if (!IsWeb(FUrl)) return;
    const QUrl url = FUrl;
    QPointer<TWebPanelView> self(this);
    FBusy = true;
    FWorker = std::thread([this, self, url] {
        const QByteArray html = Fetch(url, FAbort, 4u * 1024u * 1024u);
        FBusy = false;
        if (FAbort || html.isEmpty()) return;
        // Queued onto the window thread; dropped when the view is gone (it joins us first anyway).
        QMetaObject::invokeMethod(this, [self, url, html] { if (self) self->PageArrived(url, html); },
                                  Qt::QueuedConnection);
    });
}

void TWebPanelView::PageArrived(const QUrl& Url, const QByteArray& Html) {
    if (Url != FUrl) return;
    FHtml = QString::fromUtf8(Html);
    document()->setBaseUrl(Url);
    setHtml(FHtml);
    emit NavigateComplete(true, Url);
}

QVariant TWebPanelView::loadResource(int Type, const QUrl& Name) {
    // Never a local file or a program resource: only pictures already fetched from the web.
    if (Type != QTextDocument::ImageResource) return {};
    const QUrl url = FUrl.resolved(Name);
    if (!IsWeb(url)) return {};
    const QString key = url.toString();
    if (auto it = FImages.find(key); it != FImages.end()) return it->second;
    if (FRequested.count(key) == 0 && static_cast<int>(FRequested.size()) < MaxResources) {
        FRequested.insert(key);
        FPending.push_back(url);
        // Layout may ask for pictures at any time; the fetch starts once the window thread is free.
        if (!FFetchQueued) {
            FFetchQueued = true;
            QTimer::singleShot(0, this, [this] {
                FFetchQueued = false;
                FetchPending();
            });
        }
    }
    return {};
}

void TWebPanelView::FetchPending() {
    if (FPending.empty()) return;
    // The window thread never waits for a transfer: a worker still busy is asked again later.
    if (FBusy) {
        QTimer::singleShot(200, this, [this] { FetchPending(); });
        return;
    }
    if (FWorker.joinable()) FWorker.join();
    FBusy = true;
    std::vector<QUrl> pending;
    pending.swap(FPending);
    QPointer<TWebPanelView> self(this);
    FWorker = std::thread([this, self, pending] {
        std::vector<std::pair<QUrl, QByteArray>> items;
        for (const QUrl& url : pending) {
            if (FAbort) break;
            QByteArray bytes = Fetch(url, FAbort, 2u * 1024u * 1024u);
            if (!bytes.isEmpty()) items.emplace_back(url, std::move(bytes));
        }
        FBusy = false;
        if (FAbort || items.empty()) return;
        QMetaObject::invokeMethod(this, [self, items] { if (self) self->ResourcesArrived(items); },
                                  Qt::QueuedConnection);
    });
}

void TWebPanelView::ResourcesArrived(const std::vector<std::pair<QUrl, QByteArray>>& Items) {
    bool any = false;
    for (const auto& [url, bytes] : Items) {
        QImage image;
        if (!image.loadFromData(bytes)) continue;
        FImages[url.toString()] = image;
        any = true;
    }
    if (any) {
        // Laid out again with the pictures now known to the document.
        const int pos = verticalScrollBar()->value();
        setHtml(FHtml);
        verticalScrollBar()->setValue(pos);
    }
}
