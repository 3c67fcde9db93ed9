// The profile page items are the generic single-file item over their records; this unit
// instantiates them once for the whole library.
#include "items/uFundProfileDataItems.h"

template class TFundProfileDataItem<TFundJJGKData>;
template class TFundProfileDataItem<TFundGLRData>;
template class TFundProfileDataItem<TFundGSYJData>;
template class TFundProfileDataItem<TFundTGRData>;
template class TFundProfileDataItem<TFundJJJLData>;
template class TFundProfileDataItem<TFundFEJGData>;
template class TFundProfileDataItem<TFundFHSPData>;
