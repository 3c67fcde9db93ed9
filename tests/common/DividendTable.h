#pragma once
// A dividend table (FundBonus.F10 of the account folder) holding one fund, packed as downloaded:
// what the status file is converted from.
#include <cstdint>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "container/uZLibCompress.h"
#include "records/uFundSsgk.h"

inline bool WriteOneFundDividendTable(const std::string& Code, int32_t FundType, int32_t Status) {
    TFundBonus bonus;
    TFundBonusInfoRec fund;
    fund.Code = Code;
    fund.FundType = FundType;
    fund.Status = Status;
    bonus.Funds = {fund};
    bonus.Count = 1;
    const std::vector<uint8_t> payload = WriteFundBonusPayload(bonus);
    EnsureDirectory(AccountFolder());
    return WriteFileAtomic(FundBonusFileName(), PackContainer(payload.data(), payload.size()));
}
