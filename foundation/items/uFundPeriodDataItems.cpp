// The period page items are the generic period item over their records; this unit instantiates
// them once for the whole library.
#include "items/uFundPeriodDataItems.h"

template class TFundPeriodDataItem<TFundFQRData>;
template class TFundPeriodDataItem<TFundTZMXData>;
template class TFundPeriodDataItem<TFundCCTZData>;
template class TFundPeriodDataItem<TFundZCTZData>;
template class TFundPeriodDataItem<TFundGSCCData>;
template class TFundPeriodDataItem<TFundCWZBData>;
template class TFundPeriodDataItem<TFundZCFZData>;
template class TFundPeriodDataItem<TFundLRFPData>;
