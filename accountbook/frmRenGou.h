#pragma once
// The subscription dialog TAddRenGou ("基金认购", trade types 3 and 4): the purchase dialog's form
// and rules (frmShenGou.h) with the subscription's texts, a net value that starts at "1.00" and
// help marks without text.
#include "frmShenGou.h"

class TAddRenGou : public TBuyTradeDialog {
    Q_OBJECT
public:
    explicit TAddRenGou(QWidget* Owner = nullptr);
};
