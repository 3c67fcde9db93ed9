#pragma once
// The floating panels of the report-period pages: a framed panel over the page with a header
// strip (caption and close button), a body and a bottom strip with the "关闭该窗口" button. The
// panel starts hidden; the page places it and fills the body. The close button and the
// "关闭该窗口" label hide it. Shown, the panel stays inside the part of the page the window shows
// (moved up, and cut to that height when taller: its body scrolls inside), so both stay in view.
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QToolButton;
class QBoxLayout;
class QWidget;

struct TFloatPanel {
    QFrame* Panel;
    QFrame* Header;
    QLabel* Caption;
    QToolButton* CloseButton;
    QBoxLayout* Body;
    QFrame* Bottom;
    QLabel* CloseLabel;
};

// Body is a QHBoxLayout when Horizontal (charts side by side), else a QVBoxLayout, with
// BodyMargin pixels around. The panel is white when White, else in its parent's colours. The
// caption label is named "lblHeader".
TFloatPanel MakeFloatPanel(QWidget* Parent, const QString& Caption, const QString& CloseName, const QString& CloseLabelName,
                           bool Horizontal = false, bool White = true, int BodyMargin = 2);

// The parts of a page's floating text or list panel by the names the pages give them (close
// button "btnHideFloat", close label "RzPanel4"), for the pages that show one such panel.
class TFloatParts {
public:
    void btnHideFloatClick();

    QFrame* pnlFloat = nullptr;
    QFrame* pnlHeader = nullptr;
    QLabel* lblHeader = nullptr;
    QToolButton* btnHideFloat = nullptr;
    QFrame* pnlFloatBottom = nullptr;
    QLabel* RzPanel4 = nullptr;

protected:
    // The panel over Parent (see MakeFloatPanel) at Geometry; the page fills its body.
    TFloatPanel MakeFloat(QWidget* Parent, const QString& Caption, const QRect& Geometry, bool White = true, int BodyMargin = 2);
};
