#pragma once
// TChildBaseFrame: the base of every page of the F10 window. It carries the page's fund code,
// its data item, the two outside interfaces, the no-data panel, and the message path by which a
// data item's signals reach the frame on the window's thread: the item's events (which may fire
// on a download worker) only post one of three custom events to the frame; the frame's handlers
// then read the item's record under the item's lock and fill the controls.
//
// It also offers the code field of the title strip (pnlRzCode with its hint) and the key path
// shared by the pages: a key typed in the code field, a table, or on the page itself (which holds
// the focus where none of its controls does) goes to the F10 window's TVModulesKeyDown, which
// opens the code-lookup wizard on digits and letters.
#include <QFrame>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>

#include "interfaces/uPublicInterface.h"

class QLabel;
class QLineEdit;
class TF10DataItem;
class IF10Host;

// Keeps a reference to a service (the code table, the config center) in Kept and hands it on to
// Next (the page's data item, the window's page) when there is one: the holders of the services
// pass them down the chain of window, page and data item.
template <class TService, class TNext>
void KeepAndPass(TIntfPtr<TService>& Kept, TService* Service, TNext* Next, void (TNext::*Pass)(TService*)) {
    Kept = TIntfPtr<TService>(Service);
    if (Next) (Next->*Pass)(Service);
}

// The three messages a data item's events become (the user message base 1024 plus 100..102).
constexpr int WM_F10_DATA = 1124;      // the data of the chosen period is ready
constexpr int WM_F10_DATELIST = 1125;  // the date list, or the whole data of a page without periods
constexpr int WM_F10_EXTRA = 1126;     // a trend or a content text is ready
// Our own: one of the data item's transfers ended (the no-data panel looks at the server again).
constexpr int WM_F10_TRANSFER = 1127;

class TChildBaseFrame : public QFrame {
    Q_OBJECT
public:
    explicit TChildBaseFrame(QWidget* Owner = nullptr);
    ~TChildBaseFrame() override;

    virtual void SetCode(int32_t ACode);
    virtual void FrameClicked() {}
    // Asks the data item to load its data again (nothing without a data item).
    void Refresh();
    void SetCodeTable(IIstravel* Table);
    void SetConfigCenter(ICorvaneCenter* Center);
    // Shows the no-data panel in front, whole inside what the page shows: centred across the
    // visible part of the page (X, the page's own centring, only tells that it is to be centred),
    // at the top Y (the last one given when Y < 0) or higher or lower where that keeps it in view.
    // A page too short to hold it below that top grows while it shows. The panel keeps this
    // place on every later size of the page or the window and every scroll of the page.
    void ShowNoData(int X, int Y);
    // Hides the panel; a page grown for it takes its own height again.
    void HideNoData();
    // While the no-data panel shows, makes it say what holds now: "无法连接数据服务器" when the
    // last transfer to the data server could not reach it or lost it, else "暂无相关数据".
    void UpdateNoDataNotice();

    // Posts one of the three messages to this frame; safe from any thread while the frame's data
    // item is attached (the frame detaches it before it dies). At most one message of each kind
    // is pending: the handlers read the item's current record, so a second message posted before
    // the first is handled would only show the same record again.
    void PostF10Message(int Message);
    // The F10 window that shows this frame (nullptr when the frame is not inside one).
    IF10Host* F10Window() const;
    // Height of the window's scroll box (the visible page); the frame's own height without a window.
    int ScrollBoxHeight() const;
    // Lays the page's panels out again for the window's size and the tables' row heights now:
    // the F10 window asks for it on every change of its size (narrower as well as wider), and a
    // table whose rows took another height (rewrapped at a new width) asks for it too. The
    // heights follow the page's own rules; it runs once per turn of the event loop.
    void RequestLayoutPage();
    // The height of what the page shows: its height less the empty strip that closes it, which
    // is room below the content rather than content (the window needs no scroll bar for it).
    virtual int ContentHeight() const;
    // Makes Panel (a part of the page's column) fill the visible page: its height becomes the
    // window's scroll box's height less the room the page's other parts need (the closing empty
    // strip not counted, it lies below what the page shows), never less than Least, and the
    // page's height follows. The rule holds from now on: every new size of the window applies it
    // again, so a narrowed window shrinks the panel (its table scrolls inside) rather than keeping
    // the height of the larger window behind an outer scroll bar. With Fill false (a table
    // without rows) the panel is Least high and no longer follows the window.
    void FillVisiblePage(QWidget* Panel, int Least, bool Fill = true);

    // A title label of the pages (宋体 15 pixels, RGB 235,0,0) and the mark beside it.
    static QLabel* MakeTitleLabel(QWidget* Parent, const QString& Name, const QString& Caption);
    static QLabel* MakeTitleMark(QWidget* Parent);

    uint8_t Page = 0;
    int32_t Code = 0;
    // A frame aligned to fill the window's scroll box (the document and news pages) follows the
    // scroll box's size instead of being centred.
    bool AlignClient = false;
    TF10DataItem* DataItem = nullptr;
    TIntfPtr<ICorvaneCenter> ConfigCenter;
    TIntfPtr<IIstravel> CodeTable;

    QFrame* pnlNoData;
    QLabel* imgNoData;
    bool FShowsUnreachable = false;
    QLineEdit* pnlRzCode = nullptr;
    QLabel* codelHint = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Keys typed while the page itself has the focus take the page key path.
    void keyPressEvent(QKeyEvent* e) override;
    void FrameClick() { FrameClicked(); }

    // Handlers of the three messages; each reads the data item's record.
    virtual void WMF10Data() {}
    virtual void WMF10DateList() {}
    virtual void WMF10Extra() {}
    // The page's height rules applied again (see RequestLayoutPage); in the base, the panel
    // that fills the visible page (FillVisiblePage) follows the window.
    virtual void LayoutPage() { FitFillPanel(); }
    void FitFillPanel();
    // Puts the shown no-data panel whole inside what the page shows (see ShowNoData).
    void PlaceNoData();

    // Takes the page's data item (the frame keeps it alive and detaches it before it dies) and
    // hands it the frame's interfaces.
    void AdoptDataItem(std::shared_ptr<TF10DataItem> Item);
    // The code field of a title strip: the red hint and the edit, added to the right of Layout.
    void AddCodeField(class QBoxLayout* Layout);
    // Keys typed in Widget go through the page key path (and the code field shows the code after).
    void WatchKeys(QWidget* Widget);
private:
    // The page key path: the key goes to the F10 window's TVModulesKeyDown, then the code field
    // shows the page's code. True when the key was the wizard's (no control acts on it as well).
    bool PageKeyDown(QObject* Sender, const QKeyEvent& e);
    // The empty strip that closes the page's column (nullptr when its last shown part is content).
    QWidget* ClosingStrip() const;
    // The least height of the page's column with Panel (a part of it) at its height now.
    int LeastColumnHeight(QWidget* Panel);

    std::shared_ptr<TF10DataItem> FItem;
    QWidget* FFillPanel = nullptr;
    int FFillLeast = 0;
    // Set while a message of that kind (data, date list, extra) waits in the event queue.
    std::atomic<bool> FPending[3] = {false, false, false};
    bool FLayoutPending = false;
    std::atomic<bool> FTransferPending{false};

    // The room the no-data panel needs below its top: the page's height is raised to it while the
    // panel shows; these keep the page's own height limits and the raised height (-1: not raised).
    void MakeRoomForNoData();
    void GiveBackNoDataRoom();
    void RequestPlaceNoData();
    int FNoDataTop = 104;
    int FRaisedTo = -1;
    int FOwnMinHeight = 0;
    int FOwnMaxHeight = 0;
    class QSpacerItem* FNoDataRoom = nullptr;
    bool FPlacePending = false;
    // The widgets whose moves and sizes move the visible part of the page: the page's parent (it
    // moves as the window scrolls) and the window's viewport.
    QPointer<QWidget> FPlaceParent;
    QPointer<QWidget> FPlaceViewport;
};
