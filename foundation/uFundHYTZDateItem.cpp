/*
 * Explicitly instantiates TFundPeriodDataItem for TFundHYTZData in this translation unit.
 */
#include "uFundHYTZDateItem.h"

template class TFundPeriodDataItem<TFundHYTZData>;
