#pragma once
// The text panel of the issue and expansion pages (TDocumentParts): a title strip with the
// document's title and a hide button, a read-only plain-text memo (texts from the server are never
// interpreted as markup) and a bottom margin; and the height rule by which the panel fits its
// text. Also the list-and-text split of the document and news pages.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QWidget;
class TF10Grid;

// The text panel's parts by the names the pages give them.
class TDocumentParts {
public:
    QFrame* pnlContent = nullptr;
    QFrame* pnlContentTitle = nullptr;
    QLabel* lblContentTitle = nullptr;
    QToolButton* btnHide = nullptr;
    QFrame* pnlContentBottom = nullptr;

protected:
    // The panel over Parent, hidden, with the title Caption; returns its memo (named MemoName).
    QPlainTextEdit* MakeDocumentPanel(QWidget* Parent, const char* MemoName, const QString& Caption);
    // Hides the panel and empties its title and memo.
    void HideDocument();
    // |font height| x (lines of the memo's text at its width + 2) + title + bottom.
    int FittedDocumentHeight() const;

private:
    QPlainTextEdit* FMemo = nullptr;
};

namespace DocumentPanel {
// The document and news pages' split: a vertical splitter with the list of titles above
// ("RzSizePanel1", table "TLList" with the column titles shown, no word wrap, column Stretch
// taking the free width) and the text below ("pnlContent": the bold centred title "pnlTitle" over
// the text view MakeText creates); the list keeps its height and the text takes the rest.
struct TListAndText {
    QSplitter* Splitter;
    QFrame* ListPanel;
    TF10Grid* List;
    QFrame* Content;
    QLabel* Title;
    QWidget* Text;
};
TListAndText MakeListAndText(QWidget* Parent, const QList<int>& Widths, const QStringList& Titles, int Stretch,
                             const std::function<QWidget*(QWidget* Parent)>& MakeText, const QList<int>& Sizes);
}
