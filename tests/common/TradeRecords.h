#pragma once
// One stored trade record for the account-book tests: the fields a trade dialog sets, Mark 1 as in
// every stored record. Each test file wraps it with the arguments its own cases vary.
#include <cstdint>
#include <string>

#include "uDefTypes.h"

inline TAllRecord MakeTrade(int32_t Type, const std::string& Code, const std::string& Name, int32_t Date, double Nav,
                            double Shares, double FeeRate = 0, int32_t DividendMode = 1, int32_t DeductMode = 1) {
    TAllRecord t;
    t.Code = Code;
    t.Name = Name;
    t.TradeType = Type;
    t.DeductMode = DeductMode;
    t.TradeDate = Date;
    t.Nav = Nav;
    t.Shares = Shares;
    t.FeeRate = FeeRate;
    t.DividendMode = DividendMode;
    t.Mark = 1;
    return t;
}
