#pragma once
// The floating panels of the report-period pages: a framed panel over the page with a header
// strip (caption and close button), a body and a bottom strip with the "关闭该窗口" button. The
// panel starts hidden; the page places it and fills the body.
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

// Body is a QHBoxLayout when Horizontal (charts side by side), else a QVBoxLayout.
TFloatPanel MakeFloatPanel(QWidget* Parent, const QString& Caption, const QString& CloseName, const QString& CloseLabelName,
                           bool Horizontal = false);
