/*
 * Builds the subscription dialog by passing true to the shared purchase dialog's constructor.
 */
#include "frmRenGou.h"

TAddRenGou::TAddRenGou(QWidget* Owner) : TBuyTradeDialog(true, Owner) {}
