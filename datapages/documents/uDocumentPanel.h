#pragma once
// The text panel of the issue and expansion pages: a title strip with the document's title and
// a hide button, a read-only plain-text memo (texts from the server are never interpreted as
// markup) and a bottom margin; and the height rule by which the panel fits its text.
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace DocumentPanel {
struct TParts {
    QFrame* Panel;
    QFrame* Title;
    QLabel* TitleLabel;
    QToolButton* Hide;
    QPlainTextEdit* Memo;
    QFrame* Bottom;
};
TParts Make(QWidget* Parent, const char* MemoName, const QString& Caption);
// |font height| x (lines of the memo's text at its width + 2) + title + bottom.
int FittedHeight(const TParts& Parts);
}
