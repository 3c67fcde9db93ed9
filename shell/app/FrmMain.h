#pragma once
// Olvenar's main window TMainFrm: menus and toolbar (built from uShellTables), the web panel
// strip, the client panel that hosts the data pages' window, and the status bar with the login
// status, the scrolling bulletin and the clock. The first paint runs the start-up once:
// configuration center and code table objects, proxy settings from System/config.ini, then the
// login form; behind it once it has painted (or when it closes, whichever comes first) the status
// bar's parts, the web panel's browser, the code table file, the hidden forms and
// F10Initialization, one per turn of the event loop. Outside calls go through TShellBindings so that tests
// can record them; message boxes, web pages and programs go through the platform services.
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "interfaces/uPublicInterface.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QWidget;
class TBackAccount;
class TBulletinPane;
class TClockLabel;
class THelpTopic;
namespace Olvenar { class THttpThread; }
class TWebPanelView;
struct THttpThreadResult;
struct TMenuItemDef;

// The process-wide state of a shell run, declared in this order and released in reverse order
// after the main window is gone.
struct TShellGlobals {
    TIntfPtr<IIstravel> CodeTable;
    TIntfPtr<ICorvaneCenter> ConfigCenter;
    std::string BulletinText;
    std::string BulletinURL;
    std::string LoginUserName;
};

// The functions the shell calls in the libraries it links: the data pages' exports, the login
// form and the two outside factories.
struct TShellBindings {
    void (*F10Initialization)(void* AppHandle, void* ParentWnd, IIstravel* CodeTable, ICorvaneCenter* ConfigCenter) = nullptr;
    void (*F10ShowCodeNum)(int Code, unsigned char Page) = nullptr;
    void (*F10ChangeWindowPos)() = nullptr;
    void (*DestroyF10)() = nullptr;
    int (*OpenLoginForm)(void* MainWnd) = nullptr;
    ICorvaneCenter* (*CreateCorvaneCenterObject)() = nullptr;
    IIstravel* (*CreateIstravelObject)() = nullptr;
    // Opens the data pages' library ahead of F10Initialization, as a start-up step of its own.
    void (*LoadF10)() = nullptr;
};

extern const char* const MainCaption;
extern const char* const NotLoggedInText;
extern const char* const LoggedInText;
extern const char* const BulletinDefaultText;
extern const char* const MissingConfigText;

class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    TMainFrm(TShellGlobals& Globals, const TShellBindings& Bindings, QWidget* Parent = nullptr);
    ~TMainFrm() override;

    // Runs the command of a menu item (or of the toolbar button bound to it) by the item's name.
    void RunCommand(const std::string& Item);

    void LoginMenuClick();
    void LogOutMenuClick();
    void ExitMenuClick();
    void rzBulletinPanelClick();
    // Reads System/Olvenar.F10 after a positive login result.
    void ReadLoginResult();

    // True until the window's first show has queued the start-up.
    bool FirstPaintPending() const { return FFirstPaint != 0; }
    // True once every step of the start-up has run (the login over, the data pages built).
    bool StartUpDone() const { return FStartStep >= StartStepCount; }

    // The web panel. Timer1's first tick starts the background download; its result arrives on
    // the window thread as HttpThreadDone, which reads the configuration (LoadAdConfig) and shows
    // the page (ShowAdPanel) when the check page allows it.
    void Timer1Timer();
    void HttpThreadDone(const THttpThreadResult& Result);
    bool LoadAdConfig(const THttpThreadResult& Result);
    void ShowAdPanel(const THttpThreadResult& Result);
    // The check page: one that could not be fetched counts as safe; one with a script or frame
    // tag refuses the panel.
    static bool CheckAdPageSafe(const THttpThreadResult& Result);
    void WebBrowser1NavigateComplete2(bool TopLevel);
    // Ends the background download (aborting its transfers) and waits for its thread.
    void StopHttpThread();
    bool HttpThreadRunning() const;
    // Set once the download's result has reached the window thread.
    bool HttpThreadDoneReceived = false;

    QTimer* Timer1 = nullptr;
    TWebPanelView* WebBrowser1 = nullptr;
    int32_t PanelWidth = 0;
    int32_t PanelHeight = 0;
    std::string PageURL;
    unsigned char PanelReady = 0;

    // Shows a dialog modally (QDialog::exec); tests replace it to look at and drive the dialog.
    std::function<int(QDialog&)> ShowModal;
    QAction* MenuAction(const std::string& Name) const;

    QWidget* ClientPanel = nullptr;
    QWidget* RzPanelItemName = nullptr;
    QWidget* Panel1 = nullptr;
    QToolBar* RzToolbar1 = nullptr;
    QStatusBar* RzStatusBar1 = nullptr;
    QLabel* rzStatus = nullptr;
    TBulletinPane* rzBulletinPanel = nullptr;
    TClockLabel* RzClockStatus1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    // The start-up's steps after the login window's first paint.
    void BuildStatusBarParts();
    void BuildWebPanel();
    void LoadCodeTable();
    void MakeHiddenForms();
    void RunStartStep(int Step);
    // Runs the next step and asks for the one after it in the next turn of the event loop.
    void ContinueStartUp();
    // Asks for the next step in the next turn of the event loop, unless it is asked for already.
    void QueueStartStep();
    // Runs the steps not yet run up to Last (all of them when -1).
    void FinishStartUp(int Last = -1);
    void AddTrayIcon();
    void MyMinimize();
    void RestoreFromTray();
    void StartUp();
    void CenterPanel1();
    void SizePanel1();
    void DoLogin();
    void InitializeF10();
    void StopWaitingForLogin();
    // Lets the window paint (the start-up holds its paint until a modal window has painted).
    void ReleasePaint();
    void UpdateLoginMenus();
    void RunPageCommand(const std::string& Item);
    void OpenWebLink(const std::string& Item);
    void RestartProgram(const std::string& BaseName);
    void HandUpdateClick();
    void CalculateClick();
    void BackAccClick();
    void RestoreAccClick();
    void RunBackAccount(int Mode);
    void AboutMenuClick();

    TShellGlobals& FGlobals;
    TShellBindings FBindings;
    unsigned char FFirstPaint = 1;
    bool FF10Initialized = false;
    bool FWarmF10 = false;   // waiting for the login window's first paint to build the data pages
    bool FHoldingPaint = false;   // the window paints only once a modal window of the start-up has
    std::string FSystemPath;
    QSystemTrayIcon* FTrayIcon = nullptr;
    static constexpr int StatusBarStep = 0, LoadF10Step = 2, InitializeF10Step = 3, StartStepCount = 6;
    int FStartStep = 0;   // the next start-up step to run
    bool FStartStepQueued = false;
    std::unique_ptr<Olvenar::THttpThread> FHttpThread;
    bool FHttpThreadStarted = false;
    // The forms the program keeps hidden beside its main window from the start-up on; no command
    // shows these instances (the commands open dialogs of their own).
    std::unique_ptr<THelpTopic> FHelpTopic;
    std::unique_ptr<TBackAccount> FBackAccount;
};
