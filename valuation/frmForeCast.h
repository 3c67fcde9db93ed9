#pragma once
// Tavrosk's main window: the estimate list of every fund (previous, today's and estimated net
// values, growth and deviation), kept current by a cycle of timer tick, load, show and download
// in which at most one download thread runs and the window's thread never waits for the network;
// the followed funds (ForeCast.dat) with the choice to list only them; the chart selection for the
// two intraday chart windows; the plug-in dialogs of a row; the notification-area icon.
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <string>

#include "records/uEstimateFiles.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class TEstimateListModel;
class TFundFenShi;
class TListCellDelegate;
class TRecordTreeView;
class TForeCast;

namespace Tavrosk {

// One download cycle on its own thread. It copies what it needs (server, folder, the loaded update
// time) when it is created, touches no control, and frees itself when it has ended.
class THttpThread : public QThread {
    Q_OBJECT
public:
    THttpThread(TForeCast* MainForm, std::string Host, std::string Folder, double LoadedUpdateTime);
    void Abort() { FAbort = true; }
    // What the cycle did, once it has ended.
    TEstimateDownload Outcome() const { return FOutcome.load(); }

protected:
    void run() override;

private:
    TForeCast* FMainForm;
    std::string FHost, FFolder;
    double FLoadedUpdateTime;
    std::atomic<bool> FAbort{false};
    std::atomic<TEstimateDownload> FOutcome{TEstimateDownload::Unchanged};
};

}  // namespace Tavrosk

class TForeCast : public QWidget {
    Q_OBJECT
public:
    explicit TForeCast(QWidget* Parent = nullptr);
    ~TForeCast() override;

    void LoadEstimateData();
    void RefreshEstimateList();
    bool UpdateCompareList(bool Add, const std::string& Code);
    void ShowCompareMarks();

    // The handlers, public so that tests drive them as the grid and the timer would.
    void FormPaint();
    void Timer1Timer();
    void NotifyUpdateDateList();
    void TLInfoClick(int Row, int Column);
    void TLInfoChangeNode(int Row, int Column);
    void TLInfoDblClick();
    void Button1Click();
    void CheckBox1Click();
    void MyMinimize();
    void CMTrayIcon();

    // The plug-in dialogs of a row (kind 1 sales agencies, 2 historical net values); tests replace it.
    std::function<void(int Kind, const std::string& Code, const std::string& Name)> PluginLauncher;

    const TAFundEstimateData& EstimateData() const { return FData; }
    const TBFundEstimateData& ChartSelection() const { return FSelection; }
    const TFundSSJJGSData& Followed() const { return FFollowed; }
    TEstimateListModel* Model() const { return FModel; }
    TRecordTreeView* List() const { return TLInfo; }
    TListCellDelegate* Delegate() const { return FDelegate; }
    QCheckBox* CheckBox() const { return CheckBox1; }
    QTimer* Timer() const { return Timer1; }
    TFundFenShi* SingleChart() const { return FFenShiOne; }
    TFundFenShi* CompareChart() const { return FFenShiCompare; }
    bool DownloadRunning() const { return FHttpThread != nullptr; }
    bool SelectionShown() const { return FSelectionShown; }
    // What the caption adds while the data server cannot be reached.
    static QString UnreachableNote() { return QStringLiteral("（无法连接数据服务器，列表为上次下载的数据）"); }
    // What it adds when the server answered with something that is not the estimates.
    static QString FailedNote() { return QStringLiteral("（估算数据下载失败，列表为上次下载的数据）"); }

signals:
    // A download cycle ended and the timer was enabled (for tests).
    void CycleEnded();

protected:
    void paintEvent(QPaintEvent* E) override;
    void changeEvent(QEvent* E) override;

private:
    void StartDownload();
    // Applies Change to the followed list as stored now, under its lock, writes it and adopts what
    // was written. False, with the user told, when the list could not be read (it may be good and
    // is never saved over) or the change could not be written.
    bool ChangeFollowed(const std::function<bool(TFundSSJJGSData&)>& Change);
    // Tells the user that the followed list could not be read, so the change was not kept.
    void ReportForeCastUnreadable();
    void SetCaption();

    QCheckBox* CheckBox1;
    QWidget* pnlLeft;
    TRecordTreeView* TLInfo;
    QLabel* RzPanel3;
    QPushButton* Button1;
    QTimer* Timer1;
    QSystemTrayIcon* FTray = nullptr;
    TEstimateListModel* FModel;
    TListCellDelegate* FDelegate;
    TFundFenShi* FFenShiOne;
    TFundFenShi* FFenShiCompare;
    QPointer<Tavrosk::THttpThread> FHttpThread;

    TAFundEstimateData FData;
    TBFundEstimateData FSelection;
    TFundSSJJGSData FFollowed;
    bool FLoadingFollowed = false;
    bool FFirstPaint = true;
    bool FRowClicked = false;
    bool FSelectionShown = false;
    bool FServerUnreachable = false;   // the last download cycle could not reach the server
    bool FDownloadFailed = false;      // the last download cycle failed (and replaced nothing)
};
