/*
 * Explicitly instantiates the generic period item class for the HYTZ record here.
 */
#include "items/uFundHYTZDateItem.h"

template class TFundPeriodDataItem<TFundHYTZData>;
