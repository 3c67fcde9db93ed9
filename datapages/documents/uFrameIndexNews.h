#pragma once
// Page 10: news and comment. A list of time sections (latest, then by day, week, month, quarter
// or year), the titles of the chosen section, and the chosen article. The article's HTML is
// written to TempContent.html in the category's folder and shown in a browser that runs no
// scripts and loads nothing: no images, style sheets or other resources, from files or network.
#include <QTextBrowser>

#include "kit/FrmChildBase.h"

class QComboBox;
class QLabel;
class QSplitter;
class TF10Grid;
class TIndexNewsDataItem;

// A text browser that shows HTML as inert rich text: it follows no link and loads no resource.
class TInertBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TInertBrowser(QWidget* Parent = nullptr);
    QVariant loadResource(int Type, const QUrl& Name) override;
};

class TIndexNewsFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TIndexNewsFrame(QWidget* Owner = nullptr);
    TIndexNewsDataItem* Item() const { return FItem; }

    // The combo box caption of a time section with key Key in a list of time kind Kind.
    static QString SectionCaption(int32_t Kind, int32_t Key);

    void SetNewsType(int32_t Category);
    void SetCode(int32_t ACode) override;
    void TimeListComboboxChange();
    void TLListChangeNode();

    int32_t NewsType = 0;
    // The file the last article was written to ("" while none is shown).
    QString ShownFile;

    QFrame* pnlType;
    QLabel* lblName;
    QLabel* lblTimeList;
    QFrame* pnlTypeList;
    QComboBox* TimeListCombobox;
    QSplitter* Splitter;
    QFrame* RzSizePanel1;
    TF10Grid* TLList;
    QFrame* pnlContent;
    QLabel* pnlTitle;
    TInertBrowser* WebContent;

protected:
    void WMF10Data() override;
    void WMF10DateList() override;
    void WMF10Extra() override;

private:
    void Blank();
    TIndexNewsDataItem* FItem;
};
