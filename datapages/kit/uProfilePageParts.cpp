#include "kit/uProfilePageParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include "window/FrmChildBase.h"
#include "kit/uF10Grid.h"

namespace {

// Watches a grid's viewport and spreads its width over the columns by their design widths.
class TProportionalColumns : public QObject {
public:
    TProportionalColumns(TF10Grid* Grid, QList<int> Widths) : QObject(Grid), FGrid(Grid), FWidths(std::move(Widths)) {
        FGrid->viewport()->installEventFilter(this);
        FGrid->header()->setStretchLastSection(false);
        Apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) Apply();
        return false;
    }

private:
    void Apply() {
        int total = 0;
        for (int w : FWidths) total += w;
        const int avail = FGrid->viewport()->width();
        if (total <= 0 || avail <= 0) return;
        int used = 0;
        for (int c = 0; c < FWidths.size(); ++c) {
            const int w = c + 1 == FWidths.size() ? avail - used : FWidths[c] * avail / total;
            FGrid->header()->resizeSection(c, std::max(1, w));
            used += w;
        }
    }
    TF10Grid* FGrid;
    QList<int> FWidths;
};

}  // namespace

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
    if (Height > 0) p->setFixedHeight(Height);
    return p;
}

void FitColumnsProportionally(TF10Grid* Grid, const QList<int>& Widths) {
    new TProportionalColumns(Grid, Widths);
}

}  // namespace ProfileParts
