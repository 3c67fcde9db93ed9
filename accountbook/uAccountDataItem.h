#pragma once
// TFundF10DataItem: fetches the two files the account book keeps in Data/Account/, the latest
// net values of all funds (101010_7000.F10) and the dividend table (FundBonus.F10), and fires
// OnChanged when a latest net-value table (group 31, kind 41) has arrived, OnBonusChanged when a
// dividend table (group 36, kind 47) has. The events fire on a download worker: the owner hands
// the work to its window thread.
#include <string>

#include "items/uQuendalDataItem.h"

namespace Quendal {

class TFundF10DataItem : public TF10DataItem {
public:
    using TF10DataItem::TF10DataItem;

    // <program folder>/Data/Account/
    std::string AccountFolder() const;

    // Queues URL, to be saved as AccountFolder + FileName (a plain file name; anything else queues
    // nothing). The first argument is not used.
    void Request(const std::string& Code, const std::string& URL, const std::string& FileName) override;
    void ParseData(TMemoryStream& Stream) override;

    TNotifyEvent OnChanged;
    // The records that wait for a dividend table are counted again when one arrives.
    TNotifyEvent OnBonusChanged;

    static constexpr const char* LatestNavPath = "/F10DATA/XFile/fund/SSJJJZ/101010/101010_7000.F10";
    static constexpr const char* LatestNavFile = "101010_7000.F10";
    static constexpr const char* BonusPath = "/F10DATA/XFile/fund/Bonus/FundBonusH.F10";
    static constexpr const char* BonusFile = "FundBonus.F10";
};

}  // namespace Quendal
