#pragma once
// TWebPanelView: the browser view of the web panel. A QTextBrowser runs no scripts; the page and
// its pictures are fetched only through the HTTP layer (http and https only, never a local file
// or a resource of the program), on a worker thread of the view, and handed back to the window
// thread as queued calls. Navigate reports NavigateComplete for the top-level page once it is
// shown; a view has no sub-frames. Destroying the view aborts and joins its worker.
#include <QTextBrowser>
#include <QUrl>

#include <QImage>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

class TWebPanelView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWebPanelView(QWidget* Parent = nullptr);
    ~TWebPanelView() override;

    void Navigate(const QString& Url);
    QUrl CurrentUrl() const { return FUrl; }

    // At most this many pictures of a page are fetched.
    static constexpr int MaxResources = 32;

signals:
    // The top-level page has been shown (TopLevel is always true for this view).
    void NavigateComplete(bool TopLevel, const QUrl& Url);

protected:
    QVariant loadResource(int Type, const QUrl& Name) override;

private:
    void StopWorker();
    void PageArrived(const QUrl& Url, const QByteArray& Html);
    void ResourcesArrived(const std::vector<std::pair<QUrl, QByteArray>>& Items);
    void FetchPending();

    QUrl FUrl;
    QString FHtml;
    std::set<QString> FRequested;
    std::vector<QUrl> FPending;
    std::map<QString, QImage> FImages;
    bool FFetchQueued = false;
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FBusy{false};
    std::thread FWorker;
};
