/*
 * Runs the fund estimate list window: a tree view over TEstimateListModel, refreshed from the
 * estimate file and the followed-funds file, with a download on a worker thread between loads. The
 * first paint queues FormPaint, which loads, refreshes and starts a THttpThread; its finished
 * signal calls NotifyUpdateDateList, which records the outcome, sets the caption and starts
 * Timer1, whose tick stops the timer, reloads and starts the next download, so one thread runs at
 * a time. Cell clicks open plugins or chart windows and edit the comparison selection FSelection;
 * double-clicks and the check box change the followed list through ChangeFollowed.
 */
#include "frmForeCast.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "uColumnFit.h"
#include "MessageService.h"
#include "frmFenShi.h"
#include "base/uCommonFuncs.h"
#include "uEstimateListModel.h"
#include "uListCellDelegate.h"
#include "uPluginLauncher.h"
#include "uRecordTreeView.h"
#include "base/uTimeUtils.h"
#include "container/uZLibCompress.h"
#include "download/HttpClient.h"

namespace {

// Every caption starts with this; SetCaption appends the update time and any download note.
const QString BaseCaption = QStringLiteral("实时基金净值估算走势图");

// Plain text keeps the fixed texts from being read as markup; word wrap lets long texts wrap in
// the layout rather than widen the window.
QLabel* MakeText(QWidget* Parent, const char* Name, const QString& Text, bool Bold) {
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (Bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Keeps the first Max UTF-16 units of Text and returns them as UTF-8; stored codes take 10 and
// names 30.
std::string CutChars(const QString& Text, int Max) { return Text.left(Max).toStdString(); }

}  // namespace

// ---- the download thread ----

Tavrosk::THttpThread::THttpThread(TForeCast* MainForm, std::string Host, std::string Folder, double LoadedUpdateTime)
    : FMainForm(MainForm), FHost(std::move(Host)), FFolder(std::move(Folder)), FLoadedUpdateTime(LoadedUpdateTime) {}

// Runs on the worker thread; the outcome starts as Unchanged, is stored only after
// DownloadEstimate returns, and is read by a slot on finished.
void Tavrosk::THttpThread::run() {
    try {
        TEstimateDownload outcome = TEstimateDownload::Unchanged;
        DownloadEstimate(FHost, FFolder, FLoadedUpdateTime, &FAbort, &outcome);
        FOutcome = outcome;
    } catch (...) {
        // The list keeps the last good file; the caption says the download failed.
        FOutcome = TEstimateDownload::Failed;
    }
}

// ---- the main window ----

TForeCast::TForeCast(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ForeCast"));
    setWindowTitle(BaseCaption);
    // 733 x 521 as designed; the width grows where the list's figures need more (the list's
    // minimum width, set by its column fit, widens the window through the layout, which sets
    // the window's minimum size).
    setMaximumHeight(521);
    resize(733, 521);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(3);
    auto* usage = new QHBoxLayout;
    usage->addWidget(MakeText(this, "StaticText2", QStringLiteral("使用说明："), true), 0, Qt::AlignTop);
    usage->addWidget(MakeText(this, "pnlTop",
                              QStringLiteral("实时增长率估算系统是根据开放式基金季报公布的数据建立模型，对开放式基金净值分时增长率进行估算，"
                                             "未经过其他调整，但求最大可能的定性反映基金季报持仓所带来的净值分时增长率变化。"),
                              false),
                     1);
    top->addLayout(usage);
    CheckBox1 = new QCheckBox(QStringLiteral("只显示关注基金的估算净值"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    top->addWidget(CheckBox1);

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    TLInfo = new TRecordTreeView(pnlLeft);
    TLInfo->setObjectName(QStringLiteral("TLInfo"));
    FModel = new TEstimateListModel(this);
    FDelegate = new TListCellDelegate(TLInfo);   // dies with its view
    // TLInfoChangeNode acts on clicks in exactly these four columns.
    FDelegate->Rules().LinkColumns = {TEstimateListModel::colCode, TEstimateListModel::colName, TEstimateListModel::colChart,
                                      TEstimateListModel::colCompare};
    FDelegate->Rules().DashZeroColumns = {3, 4, 5, 6, 7, 8};
    // The grid's own highlight colour until the first change of the focused row, yellow from then on.
    FDelegate->Rules().ShowSelection = true;
    FDelegate->Rules().MarkColor = QColor(255, 255, 0);
    // The starting selection colour, matched by the palette highlight below; TLInfoChangeNode
    // switches it to yellow once.
    FDelegate->Rules().SelectionColor = QColor(255, 242, 230);
    QFont rowFont(QStringLiteral("宋体"));
    rowFont.setPixelSize(15);
    FDelegate->SetRowFont(rowFont);
    TLInfo->setItemDelegate(FDelegate);
    TLInfo->setModel(FModel);
    QFont headFont(QStringLiteral("宋体"));
    headFont.setPixelSize(13);
    headFont.setBold(true);
    TLInfo->header()->setFont(headFont);
    TLInfo->SetHeaderColours(QColor(255, 255, 238), QColor(255, 251, 234));
    QPalette pal = TLInfo->palette();
    pal.setColor(QPalette::Highlight, QColor(255, 242, 230));
    TLInfo->setPalette(pal);
    // Design widths by column index; a 0 leaves that column's width as it is.
    const int widths[] = {38, 62, 0, 64, 62, 58, 62, 58, 54, 48, 58};
    for (int c = 0; c < TEstimateListModel::ColumnCount; ++c) {
        if (widths[c] > 0) TLInfo->setColumnWidth(c, widths[c]);
    }
    // The name column takes a fund name of ten characters; the room left goes to the last column
    // (a stretched name column could shrink below its names).
    TLInfo->header()->setStretchLastSection(true);
    TLInfo->setColumnWidth(TEstimateListModel::colName, 96);
    KeepColumnsFitted(TLInfo);
    left->addWidget(TLInfo);
    top->addWidget(pnlLeft, 1);

    auto* hint = new QHBoxLayout;
    RzPanel3 = MakeText(this, "RzPanel3",
                        QStringLiteral("     双击光标所在行即可将此基金加入关注的估算列表中，再次双击则可将此基金从所关注的基金估算列表中删除。"),
                        false);
    hint->addWidget(RzPanel3, 1);
    Button1 = new QPushButton(QStringLiteral("查看多基估值对比走势图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    hint->addWidget(Button1);
    top->addLayout(hint);

    auto* disclaimer = new QHBoxLayout;
    disclaimer->addWidget(MakeText(this, "StaticText1", QStringLiteral("免责声明："), true), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(MakeText(this, "RzPanel1",
                              QStringLiteral("本净值预测系统所使用的数据均来自中国证监会及其指定信息披露媒体，软件不保证所引用数据的准确性和完整性，"
                                             "对由于数据的错误而造成的分析偏差不负责任。"),
                              false));
    texts->addWidget(MakeText(this, "RzPanel2",
                              QStringLiteral("本数据并不构成买卖基金或其它相关产品的依据，对用户由于本系统或工具所附观点而进行买卖基金或其它相关业务的"
                                             "盈亏后果不负任何责任。"),
                              false));
    disclaimer->addLayout(texts, 1);
    top->addLayout(disclaimer);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The first tick comes one second after the first download ends; Timer1Timer then sets ten
    // seconds for every later tick.
    Timer1->setInterval(1000);
    Timer1->setSingleShot(false);

    // Code clicks open the net-value form and name clicks the sales form; any kind other than
    // PluginKindSales gets the net-value form.
    PluginLauncher = [](int Kind, const std::string& Code, const std::string& Name) {
        if (Kind == PluginKindSales) ShowFundSalesForm(Code, Name);
        else ShowFundNetValueForm(Code, Name);
    };

    connect(Timer1, &QTimer::timeout, this, &TForeCast::Timer1Timer);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // A click reaches TLInfoClick, while a move of the current cell by mouse or keys reaches
    // TLInfoChangeNode alone; only the click sets FRowClicked.
    connect(TLInfo, &TRecordTreeView::CellClicked, this, &TForeCast::TLInfoClick);
    connect(TLInfo, &QAbstractItemView::doubleClicked, this, [this] { TLInfoDblClick(); });
    connect(TLInfo->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                // An invalid index, with no current cell, is ignored.
                if (Current.isValid()) TLInfoChangeNode(Current.row(), Current.column());
            });

    // FormCreate: the notification-area icon (only where a tray exists) and the two chart windows.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        QIcon icon = QApplication::windowIcon();
        // Without an application icon the tray gets a plain red 16 x 16 square so there is
        // something to click.
        if (icon.isNull()) {
            QPixmap pm(16, 16);
            pm.fill(QColor(255, 0, 0));
            icon = QIcon(pm);
        }
        FTray = new QSystemTrayIcon(icon, this);
        FTray->setToolTip(windowTitle());
        connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
            // A left click or a context-menu request brings the window back.
            if (Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::Context) CMTrayIcon();
        });
        FTray->show();
    }
    // Separate windows for one fund and for the comparison, so both can stay open, each with its
    // own copy of the selection and its own reload timer.
    FFenShiOne = new TFundFenShi(this);
    FFenShiCompare = new TFundFenShi(this);
    // Centred on the primary screen's free area, where one exists.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

TForeCast::~TForeCast() {
    // Stopping the timer first keeps a tick from starting a new download during teardown.
    Timer1->stop();
    if (Tavrosk::THttpThread* t = FHttpThread.data()) {
        // Disconnecting first keeps finished from calling NotifyUpdateDateList on a window being
        // destroyed; the thread is asked to stop, waited for, and only then deleted.
        disconnect(t, nullptr, this, nullptr);
        t->Abort();
        t->wait();
        delete t;
    }
    // Hiding the tray icon takes it out of the notification area at once.
    if (FTray) FTray->hide();
}

void TForeCast::paintEvent(QPaintEvent* E) {
    QWidget::paintEvent(E);
    // The first load runs after this paint, not inside it.
    if (FFirstPaint) QMetaObject::invokeMethod(this, &TForeCast::FormPaint, Qt::QueuedConnection);
}

void TForeCast::FormPaint() {
    // Several paints can queue this before it runs; the flag lets only the first one load.
    if (!FFirstPaint) return;
    FFirstPaint = false;
    LoadEstimateData();
    RefreshEstimateList();
    StartDownload();
}

void TForeCast::StartDownload() {
    // Never two downloads at once: the timer is off from this start until the thread has ended.
    if (FHttpThread) return;
    // The update time of the data loaded now goes with the request, with the server host and the
    // account folder.
    auto* t = new Tavrosk::THttpThread(this, EstimateServerHost(), AccountFolder(), FData.UpdateTime());
    FHttpThread = t;
    // finished is emitted on the worker thread, so NotifyUpdateDateList runs queued in the
    // window's thread; deleteLater frees the thread object once it has ended.
    connect(t, &QThread::finished, this, &TForeCast::NotifyUpdateDateList);
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void TForeCast::NotifyUpdateDateList() {
    // The outcome is read before the pointer is dropped; only Failed marks the download failed, so
    // Unchanged counts as success.
    if (FHttpThread) FDownloadFailed = FHttpThread->Outcome() == TEstimateDownload::Failed;
    // Clearing the pointer lets the next StartDownload begin.
    FHttpThread = nullptr;
    // The list is kept when the server cannot be reached, and the caption says why it is old.
    FServerUnreachable = ServerUnreachable(EstimateServerHost());
    SetCaption();
    // The timer restarts only after a download ends, so the next round begins one or ten seconds
    // later.
    Timer1->start();
    emit CycleEnded();
}

void TForeCast::Timer1Timer() {
    // Stopped so no tick arrives while this round's download runs; NotifyUpdateDateList restarts
    // it.
    Timer1->stop();
    Timer1->setInterval(10000);
    LoadEstimateData();
    RefreshEstimateList();
    StartDownload();
}

void TForeCast::LoadEstimateData() {
    // On a damaged, wrong-header or unreadable estimate file the followed list is not reread
    // either, and the round goes on with what is in memory.
    const TEstimateLoad load = LoadEstimateFile(EstimateFileName(), FData);
    if (load == TEstimateLoad::Damaged || load == TEstimateLoad::WrongHeader || load == TEstimateLoad::Unreadable) return;
    TFundSSJJGSData followed;
    bool exists = false;
    try {
        // A missing followed file gives false, which unchecks the box below.
        exists = LoadForeCastFile(ForeCastFileName(), followed);
    } catch (const std::exception&) {
        // A followed list that does not unpack: the cycle goes on with the list in memory.
        return;
    }
    FFollowed = std::move(followed);
    // Setting the check box acts as a user's click would when the state changes.
    CheckBox1->setChecked(exists && FFollowed.OnlyFollowed != 0);
}

void TForeCast::SetCaption() {
    QString title = BaseCaption;
    // The update time is added only when data was loaded.
    if (FData.Count > 0)
        title += QStringLiteral("，数据更新时间：") + QString::fromStdString(FormatShortDateTime(FData.UpdateTime()));
    // An unreachable server outranks a failed download; at most one note is shown.
    if (FServerUnreachable)
        title += UnreachableNote();
    else if (FDownloadFailed)
        title += FailedNote();
    setWindowTitle(title);
    // The tray tooltip always matches the caption.
    if (FTray) FTray->setToolTip(windowTitle());
}

void TForeCast::RefreshEstimateList() {
    // The model is rebuilt from the data, the followed list, the check box and the comparison
    // selection, so callers that change any of them refresh.
    FModel->Refresh(&FData, FFollowed, CheckBox1->isChecked(), FSelection);
    SetCaption();
}

bool TForeCast::UpdateCompareList(bool Add, const std::string& Code) {
    if (Add) {
        // A fund already in the selection is not added twice (its row may still show "×" after
        // "查看" replaced the selection).
        if (std::any_of(FSelection.Lists.begin(), FSelection.Lists.end(),
                        [&](const TBEstimate_Lists& e) { return e.Est.Code == Code; }))
            return true;
        // Up to MaxCompareFunds entries; only the code is stored, cut to 10 characters, and the
        // count follows the list.
        if (FSelection.Lists.size() < MaxCompareFunds) {
            TBEstimate_Lists el;
            el.Est.Code = CutChars(QString::fromStdString(Code), 10);
            FSelection.Lists.push_back(std::move(el));
            FSelection.Count = int32_t(FSelection.Lists.size());
            return true;
        }
        // Full: false tells the caller to turn the row's mark back off.
        MessageService::current().message(QStringLiteral("提示"), QStringLiteral("您所选择参与对比的基金数已经超过10只！"),
                                          MessageService::Icon::Information);
        return false;
    }
    // Removal drops every entry with the code and succeeds even when none matched.
    std::erase_if(FSelection.Lists, [&](const TBEstimate_Lists& e) { return e.Est.Code == Code; });
    FSelection.Count = int32_t(FSelection.Lists.size());
    return true;
}

void TForeCast::TLInfoClick(int Row, int Column) {
    // The flag lets the next TLInfoChangeNode act on the cell, and that call clears it, so a click
    // that also moves the current cell acts only once.
    FRowClicked = true;
    TLInfoChangeNode(Row, Column);
}

void TForeCast::TLInfoChangeNode(int Row, int Column) {
    // The first change of the current cell, by click or keys, switches the selection colour to
    // yellow for the rest of the window's life.
    if (!FSelectionShown) {
        FSelectionShown = true;
        FDelegate->Rules().SelectionColor = QColor(255, 255, 0);
        TLInfo->viewport()->update();
    }
    // Keyboard moves stop here: only a click opens or toggles anything.
    if (!FRowClicked) return;
    FRowClicked = false;
    const QString code = FModel->Text(Row, TEstimateListModel::colCode);
    const QString name = FModel->Text(Row, TEstimateListModel::colName);
    switch (Column) {
    case TEstimateListModel::colCode:
        // Empty code or name cells open nothing.
        if (!code.isEmpty() && PluginLauncher) PluginLauncher(PluginKindNetValue, code.toStdString(), name.toStdString());
        break;
    case TEstimateListModel::colName:
        if (!name.isEmpty() && PluginLauncher) PluginLauncher(PluginKindSales, code.toStdString(), name.toStdString());
        break;
    case TEstimateListModel::colChart: {
        // Showing one fund's chart replaces the comparison selection with that fund alone, and the
        // marks are redrawn so no other row still claims to be compared.
        TBEstimate_Lists el;
        el.Est.Code = CutChars(code.trimmed(), 10);
        FSelection.Lists.clear();
        FSelection.Lists.push_back(std::move(el));
        FSelection.Count = 1;
        ShowCompareMarks();
        // The chart window gets mode 0 and its own copy of the selection.
        FFenShiOne->LoadAndDraw(FSelection, 0);
        FFenShiOne->show();
        break;
    }
    case TEstimateListModel::colCompare:
        try {
            const std::string c = CutChars(code.trimmed(), 10);
            // "×" means the fund is not compared: the mark turns on first and back off if the
            // selection is full.
            if (FModel->Text(Row, Column).trimmed() == QStringLiteral("×")) {
                FModel->SetCompareMark(Row, TEstimateListModel::TCompareMark::On);
                if (!UpdateCompareList(true, c)) FModel->SetCompareMark(Row, TEstimateListModel::TCompareMark::Off);
            } else {
                FModel->SetCompareMark(Row, TEstimateListModel::TCompareMark::Off);
                UpdateCompareList(false, c);
            }
            TLInfo->viewport()->update();
        } catch (...) {
        }
        break;
    default:
        break;
    }
}

// The "加入对比" marks as the selection holds them now: after "查看" made the selection one fund,
// the other rows show "×" at once rather than at the next refresh, so that a mark never claims a
// fund the comparison does not hold.
void TForeCast::ShowCompareMarks() {
    for (int row = 0; row < FModel->RowCount(); ++row) {
        // Rows without a mark have nothing to change.
        if (FModel->CompareMark(row) == TEstimateListModel::TCompareMark::None) continue;
        // Codes are cut as UpdateCompareList stores them, so the match is like for like.
        const std::string c = CutChars(FModel->Text(row, TEstimateListModel::colCode).trimmed(), 10);
        const bool in = std::any_of(FSelection.Lists.begin(), FSelection.Lists.end(),
                                    [&](const TBEstimate_Lists& e) { return e.Est.Code == c; });
        FModel->SetCompareMark(row, in ? TEstimateListModel::TCompareMark::On : TEstimateListModel::TCompareMark::Off);
    }
    TLInfo->viewport()->update();
}

void TForeCast::TLInfoDblClick() {
    const QModelIndexList rows = TLInfo->selectionModel()->selectedRows();
    // The first selected row, else the current row; no row, or one past the model, does nothing.
    const int row = !rows.isEmpty() ? rows.front().row() : TLInfo->currentIndex().row();
    if (row < 0 || row >= FModel->RowCount()) return;
    const QString code = FModel->Text(row, TEstimateListModel::colCode);
    const QString name = FModel->Text(row, TEstimateListModel::colName);
    const std::string c = code.toStdString();
    // Whether the fund is followed is judged from the in-memory list against the full code.
    const bool followed = std::any_of(FFollowed.Funds.begin(), FFollowed.Funds.end(),
                                      [&](const TFundSSJJGS_Fund& f) { return f.Code == c; });
    const QString who = name + QLatin1Char('(') + code + QLatin1Char(')');
    if (followed) {
        // Declining either question leaves everything unchanged.
        if (!MessageService::current().question(QStringLiteral("提示"),
                                                QStringLiteral("您确定要将") + who + QStringLiteral("从<我所关注估算基金>列表中删除？")))
            return;
        // The change is made on the list as stored now, which another window may have changed.
        if (!ChangeFollowed([&](TFundSSJJGSData& d) {
                // Returns whether anything was removed, so removing a fund the stored file no
                // longer holds changes nothing.
                return std::erase_if(d.Funds, [&](const TFundSSJJGS_Fund& f) { return f.Code == c; }) > 0;
            }))
            return;
    } else {
        if (!MessageService::current().question(QStringLiteral("提示"),
                                                QStringLiteral("您确定要将") + who + QStringLiteral("加入<我所关注估算基金>列表中？")))
            return;
        // Stored codes keep 10 characters and names 30.
        const std::string stored = CutChars(code, 10);
        if (!ChangeFollowed([&](TFundSSJJGSData& d) {
                // A fund the stored file already holds is not added again.
                if (std::any_of(d.Funds.begin(), d.Funds.end(), [&](const TFundSSJJGS_Fund& f) { return f.Code == stored; }))
                    return false;
                d.Funds.push_back({stored, CutChars(name, 30)});
                return true;
            }))
            return;
    }
    // The list is refreshed only after the file change succeeded.
    RefreshEstimateList();
}

bool TForeCast::ChangeFollowed(const std::function<bool(TFundSSJJGSData&)>& Change) {
    // The account folder is created first so the first write has a place to go.
    EnsureDirectory(AccountFolder());
    TFundSSJJGSData after;
    // On Written or Unchanged the list handed back in after replaces the one in memory; every
    // other outcome leaves FFollowed as it was and returns false.
    switch (UpdateForeCastFile(ForeCastFileName(), Change, &after)) {
    case TForeCastUpdate::Written:
    case TForeCastUpdate::Unchanged:
        FFollowed = std::move(after);
        return true;
    case TForeCastUpdate::Busy:
    case TForeCastUpdate::Unreadable:
        // A busy or unreadable file gets the try-later message.
        ReportForeCastUnreadable();
        return false;
    case TForeCastUpdate::WriteFailed:
        // A failed write falls out of the switch to the save-failed message below.
        break;
    }
    MessageService::current().message(QStringLiteral("提示"),
                                      QStringLiteral("无法保存<我所关注估算基金>列表文件，本次修改未保存，请检查磁盘空间和文件权限。"),
                                      MessageService::Icon::Warning);
    return false;
}

void TForeCast::ReportForeCastUnreadable() {
    MessageService::current().message(QStringLiteral("提示"),
                                      QStringLiteral("无法读取<我所关注估算基金>列表文件，本次修改未保存，请稍后再试。"),
                                      MessageService::Icon::Warning);
}

void TForeCast::CheckBox1Click() {
    // Written on the list as stored now, so the list shown is the stored one with this choice.
    const uint8_t only = CheckBox1->isChecked() ? 1 : 0;
    if (!ChangeFollowed([only](TFundSSJJGSData& d) {
            if (d.OnlyFollowed == only) return false;
            d.OnlyFollowed = only;
            return true;
        }))
        return;
    RefreshEstimateList();
}

void TForeCast::Button1Click() {
    // The comparison window gets mode 1 and a copy of the selection, which may be empty; then it
    // draws only the grid.
    FFenShiCompare->LoadAndDraw(FSelection, 1);
    FFenShiCompare->show();
}

void TForeCast::MyMinimize() {
    // Hidden only where a notification icon can bring it back.
    if (FTray) hide();
}

void TForeCast::changeEvent(QEvent* E) {
    QWidget::changeEvent(E);
    // A zero-delay single shot hides the window after the minimise has been handled rather than
    // inside the state change.
    if (E->type() == QEvent::WindowStateChange && isMinimized()) QTimer::singleShot(0, this, &TForeCast::MyMinimize);
}

void TForeCast::CMTrayIcon() {
    // showNormal undoes both the hide and the minimised state; raise and activateWindow bring the
    // window to the front.
    showNormal();
    raise();
    activateWindow();
}
