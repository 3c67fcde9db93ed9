/*
 * Builds the shared profile layout: a 25-high title strip with the code field, a rounded detail
 * panel whose grid rings the two-column table with 12-pixel spacers, and a 32-high empty strip.
 * The frame's height is the sum of the three strips, and LayoutFrame sets it again after the
 * detail panel's height changes. Subclasses read their record and pass the texts to ShowValues,
 * which fills column 1 and resizes the detail panel.
 */
#include "profile/uCompanyProfileFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "kit/uRoundedBorder.h"

namespace {
QWidget* Spacer(QWidget* parent, const char* name, int w, int h) {
    auto* s = new QWidget(parent);
    s->setObjectName(QString::fromLatin1(name));
    if (w) s->setFixedWidth(w);
    if (h) s->setFixedHeight(h);
    return s;
}
}

TCompanyProfileFrame::TCompanyProfileFrame(QWidget* Owner, const TDesign& Design)
    : TChildBaseFrame(Owner), FProfileRow(int(Design.Rows.size()) - 1) {
    setFixedWidth(581);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    pnlTitle = new QFrame(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(25);
    auto* t = new QHBoxLayout(pnlTitle);
    t->setContentsMargins(2, 0, 2, 0);
    t->setSpacing(2);
    t->addWidget(MakeTitleMark(pnlTitle));
    lblTitle = MakeTitleLabel(pnlTitle, QStringLiteral("lblTitle"), Design.Title);
    t->addWidget(lblTitle);
    t->addWidget(MakeTitleMark(pnlTitle));
    AddCodeField(t);
    v->addWidget(pnlTitle);

    pnlDetail = new QFrame(this);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    SetRoundedBorder(pnlDetail, 6);
    auto* grid = new QGridLayout(pnlDetail);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    pnlTop = Spacer(pnlDetail, "pnlTop", 0, 12);
    pnlBottom = Spacer(pnlDetail, "pnlBottom", 0, 12);
    pnlLeft = Spacer(pnlDetail, "pnlLeft", 12, 0);
    pnlRight = Spacer(pnlDetail, "pnlRight", 12, 0);
    TLDetail = new TF10Grid(pnlDetail, QStringLiteral("TLDetail"));
    TLDetail->SetColumns({Design.TitleWidth, Design.ValueWidth}, {QStringLiteral("项目"), QStringLiteral("内容")});
    TLDetail->SetBand(Design.Band, true);
    TLDetail->Rules.LabelColumns = {0};
    TLDetail->Rules.ValueAlign = Qt::AlignCenter;
    TLDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QList<QStringList> rows;
    for (const QString& r : Design.Rows) rows << QStringList{r, QString()};
    TLDetail->SetFixedRows(rows);
    // Only the profile cell of column 1 is left-aligned; with the twelve rows of the management
    // company design, FProfileRow is 11.
    TLDetail->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Column == 1 && Row == FProfileRow) Look.Align = Qt::AlignLeft | Qt::AlignVCenter;
    };
    WatchKeys(TLDetail);
    // A 3x3 grid: the top and bottom spacers span all three columns, and the left and right
    // spacers flank the table in the middle row.
    grid->addWidget(pnlTop, 0, 0, 1, 3);
    grid->addWidget(pnlLeft, 1, 0);
    grid->addWidget(TLDetail, 1, 1);
    grid->addWidget(pnlRight, 1, 2);
    grid->addWidget(pnlBottom, 2, 0, 1, 3);
    v->addWidget(pnlDetail);

    pnlFrameBottom = new QFrame(this);
    pnlFrameBottom->setObjectName(QStringLiteral("pnlFrameBottom"));
    pnlFrameBottom->setFixedHeight(32);
    v->addWidget(pnlFrameBottom);
    // The detail panel starts 400 high before any data, so LayoutFrame must follow for the frame
    // to match.
    pnlDetail->setFixedHeight(400);
    LayoutFrame();
}

void TCompanyProfileFrame::LayoutFrame() {
    // At construction this is 25 + 400 + 32 = 457.
    setFixedHeight(pnlTitle->height() + pnlDetail->height() + pnlFrameBottom->height());
}

void TCompanyProfileFrame::ShowValues(const QStringList& Values, bool HasData) {
    // With updates off, the column is rewritten without a repaint per cell; doItemsLayout then
    // lays the rows out again for their new texts.
    TLDetail->setUpdatesEnabled(false);
    // The column is emptied first, so that rows past Values.size() show no text from the previous
    // fill.
    TLDetail->ClearColumn(1);
    for (int r = 0; r < Values.size(); ++r) TLDetail->SetCell(r, 1, Values[r]);
    TLDetail->setUpdatesEnabled(true);
    TLDetail->doItemsLayout();
    FillVisiblePage(pnlDetail, 60);
    // The x offset centres the no-data panel; a 581-wide detail panel and a 201-wide no-data panel
    // give 190.
    if (!HasData) ShowNoData((pnlDetail->width() - pnlNoData->width()) / 2, -1);
    else HideNoData();
}
