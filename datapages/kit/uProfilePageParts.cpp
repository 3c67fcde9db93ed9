/*
 * Builds small, named pieces of a profile page: a fixed-height title strip with a caption label
 * between two title marks, a plain panel, and a column-width step for a grid. Each frame is
 * created as a child of the given parent. The strip also hands its label back through the
 * reference argument, so the caller can change the caption later.
 */
#include "kit/uProfilePageParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include "kit/FrmChildBase.h"
#include "kit/uF10Grid.h"
#include "uColumnFit.h"

namespace ProfileParts {

QFrame* TitleStrip(QWidget* Parent, const char* Name, int Height, QLabel*& Label, const char* LabelName,
                   const QString& Caption) {
    auto* p = new QFrame(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    p->setFixedHeight(Height);
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(2);
    h->addWidget(TChildBaseFrame::MakeTitleMark(p));
    Label = TChildBaseFrame::MakeTitleLabel(p, QString::fromLatin1(LabelName), Caption);
    h->addWidget(Label);
    h->addWidget(TChildBaseFrame::MakeTitleMark(p));
    return p;
}

QFrame* Panel(QWidget* Parent, const char* Name, int Height) {
    auto* p = new QFrame(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    // A zero or negative Height leaves the panel's height free for its layout to decide.
    if (Height > 0) p->setFixedHeight(Height);
    return p;
}

void FitColumnsProportionally(TF10Grid* Grid, const QList<int>& Widths) {
    // The design widths; the grid's column fit shares the table's width among them in proportion
    // (and widens any that a figure needs).
    Grid->header()->setStretchLastSection(false);
    // Section c starts at Widths[c]. Stretching was turned off just before, so the last section
    // keeps this width until the column fit shares out the table's width.
    for (int c = 0; c < Widths.size(); ++c) Grid->header()->resizeSection(c, Widths[c]);
    FitColumnsToFigures(Grid);
}

}  // namespace ProfileParts
