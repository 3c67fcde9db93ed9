#include "FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "base/AtomicFile.h"
#include "download/HttpClient.h"
#include "base/IniFile.h"
#include "MessageService.h"
#include "ProcessControl.h"
#include "UrlOpener.h"
#include "uWinColor.h"
#include "frmAbout.h"
#include "frmBackAcc.h"
#include "frmHelpTopic.h"
#include "uBulletinPane.h"
#include "uClockLabel.h"
#include "base/uCommonFuncs.h"
#include "uLaunchers.h"
#include "records/uLoginResult.h"
#include "uShellSettings.h"
#include "uShellTables.h"
#include "uWebPanel.h"
#include "uToolIcons.h"
#include "uWebPanelView.h"

const char* const MainCaption = "Tirrowan基金投资分析系统";
const char* const NotLoggedInText = "您还未登录，请点击左上角“系统”进行登录。";
const char* const LoggedInText = "您已经成功登录，感谢使用。";
const char* const BulletinDefaultText = "Tirrowan基金投资分析系统";
const char* const MissingConfigText = "代理服务器配置信息文件不存在，你可能误删除此文件！";

namespace {
void FillBackground(QWidget* W, const QColor& C) {
    W->setAutoFillBackground(true);
    QPalette pal = W->palette();
    pal.setColor(QPalette::Window, C);
    W->setPalette(pal);
}

QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }

constexpr int StripHeight = 60;
}  // namespace

TMainFrm::TMainFrm(TShellGlobals& Globals, const TShellBindings& Bindings, QWidget* Parent)
    : QMainWindow(Parent), FGlobals(Globals), FBindings(Bindings) {
    setObjectName("MainFrm");
    setWindowTitle(Q(MainCaption));
    resize(745, 535);
    FSystemPath = SystemFolder();

    BuildMenus();
    BuildToolbar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    RzPanelItemName = new QWidget(central);
    RzPanelItemName->setObjectName("RzPanelItemName");
    RzPanelItemName->setFixedHeight(StripHeight);
    FillBackground(RzPanelItemName, WinColor(16448250));
    // Placed by hand inside the strip: it is centred whenever the strip is laid out.
    Panel1 = new QWidget(RzPanelItemName);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 185, 41);
    FillBackground(Panel1, WinColor(15381376));
    // The web panel's browser is made after the login window's first paint (BuildWebPanel).
    ClientPanel = new QWidget(central);
    ClientPanel->setObjectName("ClientPanel");
    FillBackground(ClientPanel, WinColor(16448250));
    ClientPanel->installEventFilter(this);
    layout->addWidget(RzPanelItemName);
    layout->addWidget(ClientPanel, 1);
    setCentralWidget(central);

    // The bar itself now, so the window has its final layout at its first paint; its parts are
    // made after the login window's first paint (BuildStatusBarParts).
    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setObjectName("RzStatusBar1");
    RzStatusBar1->setSizeGripEnabled(false);
    setStatusBar(RzStatusBar1);
    AddTrayIcon();
    ShowModal = [](QDialog& Dialog) { return Dialog.exec(); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TMainFrm::Timer1Timer);
    Timer1->start();
}

TMainFrm::~TMainFrm() {
    StopHttpThread();
    // The data pages' window lives in the client panel: it goes before the panel does.
    if (FBindings.DestroyF10) FBindings.DestroyF10();
    ProcessControl::current().endProgram(ProgramFileName("Ostrevan"));
    if (FTrayIcon) FTrayIcon->hide();
}

void TMainFrm::BuildMenus() {
    std::map<std::string, QMenu*> menus;
    for (const auto& item : MainMenuItems()) {
        const std::string parent = item.Parent;
        QMenu* parentMenu = parent.empty() ? nullptr : menus[parent];
        const bool isSubmenu = item.Command == TShellCommand::None;
        if (isSubmenu) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(Q(item.Caption)) : menuBar()->addMenu(Q(item.Caption));
            menu->setObjectName(item.Name);
            menu->menuAction()->setObjectName(item.Name);
            menu->menuAction()->setVisible(item.Visible);
            menus[item.Name] = menu;
            continue;
        }
        auto* action = new QAction(Q(item.Caption), this);
        action->setObjectName(item.Name);
        action->setVisible(item.Visible);
        action->setEnabled(item.Enabled);
        const std::string name = item.Name;
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
        if (parentMenu)
            parentMenu->addAction(action);
        else
            menuBar()->addAction(action);
    }
}

void TMainFrm::BuildToolbar() {
    RzToolbar1 = new QToolBar(this);
    RzToolbar1->setObjectName("RzToolbar1");
    RzToolbar1->setMovable(false);
    RzToolbar1->setFloatable(false);
    RzToolbar1->setIconSize(QSize(32, 32));
    RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    RzToolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    int index = 0;
    for (const auto& button : ToolbarButtons()) {
        auto* tool = new QToolButton(RzToolbar1);
        tool->setObjectName(QString("RzToolButton%1").arg(index + 1));
        tool->setText(Q(button.Caption));
        // Our own pictures at the toolbar's size: no theme lookup, no scaling at the first paint.
        tool->setIcon(ToolbarIcon(index, 32));
        tool->setIconSize(QSize(32, 32));
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tool->setMinimumSize(92, 34);
        const std::string command = button.Command;
        connect(tool, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
        RzToolbar1->addWidget(tool);
        ++index;
    }
    addToolBar(Qt::TopToolBarArea, RzToolbar1);
}

void TMainFrm::BuildStatusBarParts() {
    rzStatus = new QLabel(Q(NotLoggedInText), RzStatusBar1);
    rzStatus->setObjectName("rzStatus");
    rzStatus->setTextFormat(Qt::PlainText);
    rzBulletinPanel = new TBulletinPane(RzStatusBar1);
    rzBulletinPanel->setObjectName("rzBulletinPanel");
    rzBulletinPanel->setText(Q(BulletinDefaultText));
    rzBulletinPanel->setScrollDelay(30);
    connect(rzBulletinPanel, &TBulletinPane::clicked, this, &TMainFrm::rzBulletinPanelClick);
    RzClockStatus1 = new TClockLabel(107, RzStatusBar1);
    RzClockStatus1->setObjectName("RzClockStatus1");
    RzStatusBar1->addWidget(rzStatus, 0);
    RzStatusBar1->addWidget(rzBulletinPanel, 1);
    RzStatusBar1->addPermanentWidget(RzClockStatus1, 0);
}

void TMainFrm::BuildWebPanel() {
    // The browser is larger than the panel and shifted, so the panel shows the page's region that
    // starts 194 pixels from its left and 115 from its top.
    WebBrowser1 = new TWebPanelView(Panel1);
    WebBrowser1->setGeometry(-194, -115, 983, 607);
    connect(WebBrowser1, &TWebPanelView::NavigateComplete, this,
            [this](bool topLevel, const QUrl&) { WebBrowser1NavigateComplete2(topLevel); });
    if (Panel1->isVisible()) WebBrowser1->show();
}

void TMainFrm::LoadCodeTable() {
    const std::string codeTableFile = FSystemPath + "FundCodeTable.F10";
    if (FGlobals.CodeTable && FileExists(codeTableFile)) FGlobals.CodeTable->LoadFromFile(codeTableFile.c_str());
}

void TMainFrm::MakeHiddenForms() {
    FHelpTopic = std::make_unique<THelpTopic>();
    FBackAccount = std::make_unique<TBackAccount>();
}

// The steps of the start-up that the login window does not need, in order, each in a turn of the
// event loop of its own: the status bar's parts (the login's result is shown there), the code table, the
// data pages' library, the data pages over the loaded code table (their warm-up starts there, as
// early as it can), the web panel's browser, the hidden forms. A window the login closed gets no
// data pages.
void TMainFrm::RunStartStep(int Step) {
    if ((Step == LoadF10Step || Step == InitializeF10Step) && !isVisible()) return;
    switch (Step) {
        case StatusBarStep: BuildStatusBarParts(); break;
        case 1: LoadCodeTable(); break;
        case LoadF10Step:
            if (FBindings.LoadF10) FBindings.LoadF10();
            break;
        case InitializeF10Step: InitializeF10(); break;
        case 4: BuildWebPanel(); break;
        case 5: MakeHiddenForms(); break;
        default: break;
    }
}

void TMainFrm::ContinueStartUp() {
    FStartStepQueued = false;
    if (FStartStep >= StartStepCount) return;
    RunStartStep(FStartStep++);
    // One step per turn of the event loop: a key typed into the login window, or into this window
    // after a login that closed at once, waits for one at most.
    QueueStartStep();
}

void TMainFrm::QueueStartStep() {
    if (FStartStepQueued || FStartStep >= StartStepCount) return;
    FStartStepQueued = true;
    QTimer::singleShot(0, this, &TMainFrm::ContinueStartUp);
}

void TMainFrm::FinishStartUp(int Last) {
    if (Last < 0) Last = StartStepCount - 1;
    while (FStartStep <= Last && FStartStep < StartStepCount) RunStartStep(FStartStep++);
}

void TMainFrm::AddTrayIcon() {
    // Without a notification area the window minimises normally.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = ToolbarIcon(4, 32);
    FTrayIcon = new QSystemTrayIcon(icon, this);
    FTrayIcon->setObjectName("TrayIcon");
    FTrayIcon->setToolTip(windowTitle().left(63));
    connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) RestoreFromTray();
    });
    FTrayIcon->show();
}

void TMainFrm::MyMinimize() {
    if (FTrayIcon) hide();
}

void TMainFrm::RestoreFromTray() {
    showNormal();
    raise();
    activateWindow();
}

void TMainFrm::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && FTrayIcon)
        QTimer::singleShot(0, this, &TMainFrm::MyMinimize);
}

void TMainFrm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (FFirstPaint != 1) return;
    FFirstPaint = 0;
    // The login window paints first: this window, at the screen's size, holds its own paint (and
    // the buffer it paints into) until a modal window of the start-up has painted, and paints
    // behind it then. The start-up opens the modal login form right after this show, not inside it.
    FHoldingPaint = true;
    setUpdatesEnabled(false);
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, &TMainFrm::StartUp);
}

bool TMainFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if ((FWarmF10 || FHoldingPaint) && Event->type() == QEvent::Paint && Watched->isWidgetType()) {
        QWidget* w = static_cast<QWidget*>(Watched)->window();
        if (w != this && w == QApplication::activeModalWidget()) {
            ReleasePaint();
            if (FWarmF10) {
                StopWaitingForLogin();
                QueueStartStep();
            }
        }
    }
    if (Event->type() == QEvent::Resize) {
        if (Watched == ClientPanel && FF10Initialized && FBindings.F10ChangeWindowPos) FBindings.F10ChangeWindowPos();
        if (Watched == RzPanelItemName) CenterPanel1();
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainFrm::ReleasePaint() {
    if (!FHoldingPaint) return;
    FHoldingPaint = false;
    if (!FWarmF10) qApp->removeEventFilter(this);
    setUpdatesEnabled(true);
}

void TMainFrm::CenterPanel1() {
    const int top = static_cast<int>(std::lround((RzPanelItemName->height() - Panel1->height()) / 2.0));
    const int left = static_cast<int>(std::lround((RzPanelItemName->width() - Panel1->width()) / 2.0));
    Panel1->move(left, top);
    Panel1->update();
}

void TMainFrm::StartUp() {
    // The web panel strip stays collapsed until a page is shown in it.
    RzPanelItemName->setFixedHeight(0);
    RzPanelItemName->installEventFilter(this);
    CenterPanel1();

    if (FBindings.CreateCorvaneCenterObject)
        FGlobals.ConfigCenter = TIntfPtr<ICorvaneCenter>::Adopt(FBindings.CreateCorvaneCenterObject());
    if (FBindings.CreateIstravelObject)
        FGlobals.CodeTable = TIntfPtr<IIstravel>::Adopt(FBindings.CreateIstravelObject());

    const std::string configFile = FSystemPath + "config.ini";
    if (!FileExists(configFile)) {
        MessageService::current().information(Q(MissingConfigText));
    } else if (FGlobals.ConfigCenter) {
        const TIniFile ini(configFile);
        ApplyProxySettings(ini, *FGlobals.ConfigCenter.get());
    }

    // The login window shows first. What it does not need (the status bar's parts, the web panel's
    // browser, the code table, the data pages' window with the fonts its first paint loads) is
    // made behind it once it has painted, one step per turn of the event loop while the user
    // types. A login that closes before that leaves the steps to the turns after it, the status
    // bar's parts aside, which show its result; a command given meanwhile runs the rest first.
    FWarmF10 = true;
    if (!FHoldingPaint) qApp->installEventFilter(this);
    DoLogin();
}

void TMainFrm::StopWaitingForLogin() {
    if (!FWarmF10) return;
    FWarmF10 = false;
    if (!FHoldingPaint) qApp->removeEventFilter(this);
}

void TMainFrm::InitializeF10() {
    if (FF10Initialized || !FBindings.F10Initialization) return;
    FF10Initialized = true;
    FBindings.F10Initialization(ClientPanel, ClientPanel, FGlobals.CodeTable.get(), FGlobals.ConfigCenter.get());
    if (FBindings.F10ChangeWindowPos) FBindings.F10ChangeWindowPos();
}

void TMainFrm::DoLogin() {
    const int result = FBindings.OpenLoginForm ? FBindings.OpenLoginForm(this) : 0;
    if (result == 2) close();
    // The status bar's parts are there before the result is shown in them; the other steps go on
    // one per turn.
    StopWaitingForLogin();
    ReleasePaint();
    FinishStartUp(StatusBarStep);
    QueueStartStep();
    if (result > 0) ReadLoginResult();
    UpdateLoginMenus();
}

void TMainFrm::UpdateLoginMenus() {
    // The items follow the center's state after every attempt, so a failed login never leaves
    // "登录" disabled with nobody logged in.
    const bool loggedIn = FGlobals.ConfigCenter && FGlobals.ConfigCenter->IsLoggedIn();
    if (QAction* login = MenuAction("LoginMenu")) login->setEnabled(!loggedIn);
    if (QAction* logout = MenuAction("LogOutMenu")) logout->setEnabled(loggedIn);
}

void TMainFrm::ReadLoginResult() {
    TLoginResultRec rec;
    if (ReadLoginResultFile(FSystemPath + "Olvenar.F10", rec) != TLoginFileStatus::Ok) return;
    FGlobals.LoginUserName = rec.UserText;
    if (FGlobals.ConfigCenter) {
        FGlobals.ConfigCenter->SetLoginUser(FGlobals.LoginUserName.c_str());
        FGlobals.ConfigCenter->SetLoginState(1);
    }
    FGlobals.BulletinText = rec.BulletinText;
    if (!FGlobals.BulletinText.empty()) rzBulletinPanel->setText(QString::fromStdString(FGlobals.BulletinText));
    FGlobals.BulletinURL = rec.BulletinURL;
    rzStatus->setText(Q(LoggedInText));
}

void TMainFrm::LoginMenuClick() { DoLogin(); }

void TMainFrm::LogOutMenuClick() {
    if (!FGlobals.ConfigCenter) return;
    FGlobals.ConfigCenter->SetLoginState(0);
    UpdateLoginMenus();
    if (!FGlobals.ConfigCenter->IsLoggedIn()) {
        rzStatus->setText(Q(NotLoggedInText));
        rzBulletinPanel->setText(Q(BulletinDefaultText));
    }
}

void TMainFrm::ExitMenuClick() { close(); }

void TMainFrm::rzBulletinPanelClick() {
    if (!FGlobals.ConfigCenter) return;
    if (FGlobals.ConfigCenter->IsLoggedIn()) {
        // Only an http or https link is ever opened (the opener refuses anything else).
        UrlOpener::current().open(QUrl(QString::fromStdString(FGlobals.BulletinURL)));
    } else {
        OpenWebLink("HomeMenu");
    }
}

QAction* TMainFrm::MenuAction(const std::string& Name) const {
    return findChild<QAction*>(QString::fromStdString(Name));
}

void TMainFrm::RunCommand(const std::string& Item) {
    const TMenuItemDef* def = FindMenuItem(Item);
    if (!def) return;
    // A command given before the start-up is through (the data pages, the code table) has it
    // finished first.
    FinishStartUp();
    switch (def->Command) {
        case TShellCommand::Login: LoginMenuClick(); break;
        case TShellCommand::LogOut: LogOutMenuClick(); break;
        case TShellCommand::Exit: ExitMenuClick(); break;
        case TShellCommand::AccountManage: RestartProgram("Quendal"); break;
        case TShellCommand::Valuation: RestartProgram("Tavrosk"); break;
        case TShellCommand::Calculate: CalculateClick(); break;
        case TShellCommand::BackAcc: BackAccClick(); break;
        case TShellCommand::RestoreAcc: RestoreAccClick(); break;
        case TShellCommand::ChooseFund: ShowChooseFundPlugin("", ""); break;
        case TShellCommand::Page: RunPageCommand(Item); break;
        case TShellCommand::WebLink: OpenWebLink(Item); break;
        case TShellCommand::About: AboutMenuClick(); break;
        case TShellCommand::HandUpdate: HandUpdateClick(); break;
        case TShellCommand::DoNothing:
        case TShellCommand::None: break;
    }
}

void TMainFrm::RunPageCommand(const std::string& Item) {
    const TPageCommandDef* def = FindPageCommand(Item);
    if (!def) return;
    // The last fund is read at every command: the pages rewrite Routes.dat as the user moves on.
    const int code = def->Code == LastFundCode ? ReadLastFundCode(FSystemPath) : def->Code;
    if (def->LoginHint && !(FGlobals.ConfigCenter && FGlobals.ConfigCenter->GetLoginState() == 1))
        MessageService::current().information(Q(LoginHintText));
    if (FBindings.F10ShowCodeNum) FBindings.F10ShowCodeNum(code, def->Page);
}

void TMainFrm::OpenWebLink(const std::string& Item) {
    const TWebLinkDef* link = FindWebLink(Item);
    if (!link || !FGlobals.ConfigCenter) return;
    const std::string host = link->Host == TLinkHost::DataServer ? DataServerHost(*FGlobals.ConfigCenter.get())
                                                                 : WebHost(*FGlobals.ConfigCenter.get());
    if (host.empty()) return;
    UrlOpener::current().open(QUrl(QString::fromStdString(host + link->Path)));
}

void TMainFrm::RestartProgram(const std::string& BaseName) {
    const std::string path = ProgramFileName(BaseName);
    ProcessControl::current().endProgram(path);
    ProcessControl::current().startProgram(path, {ProgramStartArgument});
}

void TMainFrm::CalculateClick() { LaunchCalculator(); }

void TMainFrm::HandUpdateClick() {
    if (MessageService::current().question(Q("提示"), Q(HandUpdateQuestion))) OpenWebLink("HandUpdate");
}

void TMainFrm::BackAccClick() { RunBackAccount(1); }

void TMainFrm::RestoreAccClick() { RunBackAccount(2); }

void TMainFrm::RunBackAccount(int Mode) {
    TBackAccount dialog(this);
    dialog.SetMode(Mode);
    ShowModal(dialog);
}

void TMainFrm::AboutMenuClick() {
    const std::string site = FGlobals.ConfigCenter ? WebHost(*FGlobals.ConfigCenter.get()) : std::string();
    TAboutFrm about(site.empty() ? std::string() : site + "/");
    about.adjustSize();
    // Created without owner, centred over the main window.
    about.move(frameGeometry().center() - about.rect().center());
    ShowModal(about);
}

void TMainFrm::closeEvent(QCloseEvent* Event) {
    QMainWindow::closeEvent(Event);
    // The background download never outlives the window.
    if (Event->isAccepted()) StopHttpThread();
}

void TMainFrm::StopHttpThread() {
    if (FHttpThread) FHttpThread->Stop();
}

void TMainFrm::Timer1Timer() {
    // Only the first tick starts the download; the timer has no other use.
    Timer1->stop();
    if (FHttpThreadStarted) return;
    FHttpThreadStarted = true;
    std::string dataHost, webHost;
    if (FGlobals.ConfigCenter) {
        dataHost = DataServerHost(*FGlobals.ConfigCenter.get());
        webHost = WebHost(*FGlobals.ConfigCenter.get());
    }
    FHttpThread = std::make_unique<Olvenar::THttpThread>(dataHost, webHost, ProgramFolder());
    QPointer<TMainFrm> self(this);
    FHttpThread->Start([self](const THttpThreadResult& Result) {
        // On the download's thread: the result is handed to the window thread, nothing more.
        QMetaObject::invokeMethod(
            self.data(), [self, Result] { if (self) self->HttpThreadDone(Result); }, Qt::QueuedConnection);
    });
}

bool TMainFrm::HttpThreadRunning() const { return FHttpThread && FHttpThread->Running(); }

void TMainFrm::HttpThreadDone(const THttpThreadResult& Result) {
    HttpThreadDoneReceived = true;
    if (!Result.VersionFileArrived) return;
    LoadAdConfig(Result);
}

bool TMainFrm::LoadAdConfig(const THttpThreadResult& Result) {
    TWebPanelConfig config;
    if (!ReadWebPanelConfig(FSystemPath + "ZelvarNews.F10", config)) return false;
    // Sizes from the file are bounded so that no value can make the panel unmanageable.
    PanelWidth = std::clamp<int32_t>(config.PanelWidth, 0, 4096);
    PanelHeight = std::clamp<int32_t>(config.PanelHeight, 0, 4096);
    PageURL = config.PageURL;
    ShowAdPanel(Result);
    return true;
}

bool TMainFrm::CheckAdPageSafe(const THttpThreadResult& Result) {
    if (!Result.CheckPageFetched) return true;
    return IsAdPageSafe(Result.CheckPage);
}

void TMainFrm::ShowAdPanel(const THttpThreadResult& Result) {
    PanelReady = 0;
    // The Windows build asked for XP and browser version 6 (LegacyWebPanelGate); here the gate is
    // that our browser view exists. Only an http(s) page is ever requested.
    if (WebBrowser1 && CheckAdPageSafe(Result) && IsHttpUrl(PageURL)) PanelReady = 1;
    if (PanelReady == 0) {
        delete WebBrowser1;
        WebBrowser1 = nullptr;
        RzPanelItemName->hide();
        return;
    }
    SizePanel1();
    WebBrowser1->Navigate(QString::fromStdString(PageURL));
}

void TMainFrm::SizePanel1() {
    Panel1->resize(PanelWidth, PanelHeight);
    CenterPanel1();
    Panel1->repaint();
}

void TMainFrm::WebBrowser1NavigateComplete2(bool TopLevel) {
    if (!TopLevel || PanelReady != 1 || RzPanelItemName->isHidden()) return;
    RzPanelItemName->setFixedHeight(StripHeight);
    SizePanel1();
}
