#pragma once
// The navigation page (page 0): nine picture buttons, three by three, each leading to one page
// of the fund last shown. The frame binds no handlers itself; the window or the control center
// binds them. It has no data item, so Refresh does nothing and the no-data panel never shows.
#include <QToolButton>

#include "kit/FrmChildBase.h"

class TFundNavigateFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundNavigateFrame(QWidget* Owner = nullptr);

    // In field order.
    QToolButton* btnFundZCTZ;
    QToolButton* btnFundJJFH;
    QToolButton* btnFundHYTZ;
    QToolButton* btnFundJJJZ;
    QToolButton* btnFundJJCC;
    QToolButton* btnFundJJGK;
    QToolButton* btnFundGSCC;
    QToolButton* btnFundGSYJ;
    QToolButton* btnFundCCTZ;
    QList<QToolButton*> Buttons() const;
};
