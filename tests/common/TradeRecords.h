#pragma once
// One stored trade record for the account-book tests: the fields a trade dialog sets, Mark 1 as in
// every stored record. Each test file wraps it with the arguments its own cases vary.
#include <cstdint>
#include <string>

#include "uDefTypes.h"

inline TAllRecord MakeTrade(int32_t Type, const std::string& Code, const std::string& Name, int32_t Date, double Nav,
                            double Shares, double FeeRate = 0, int32_t DividendMode = 1, int32_t DeductMode = 1) {
    TAllRecord t = NewTrade(Type, Code, Name, Date, Nav, Shares, FeeRate, DividendMode);
    t.DeductMode = DeductMode;
    return t;
}
