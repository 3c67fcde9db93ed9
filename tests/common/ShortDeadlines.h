#pragma once
// Tests of the transfers' family bounds: while a TShortDeadlines lives, every derived overall
// deadline is divided by 50, so that a server dripping two bytes a second is cut off in seconds
// while the families keep their proportions: a file of one fund (1 MiB cap, 46 s) at 0.9 s, a
// table of the whole market (4 MiB cap, 94 s) at 1.9 s, and a transfer left at the old 64 MiB
// cap (1,054 s) only after 21 s. A test waits for the dripped transfer to end within
// FamilyBoundMs: one bounded by its family ends well inside it, one that is not cannot.
#include "download/HttpClient.h"

constexpr long DeadlineDivisor = 50;
constexpr int DripMs = 500;             // one byte every half second
constexpr int FamilyBoundMs = 12000;

class TShortDeadlines {
public:
    TShortDeadlines() { SetHttpDeadlineDivisor(DeadlineDivisor); }
    ~TShortDeadlines() { SetHttpDeadlineDivisor(1); }
    TShortDeadlines(const TShortDeadlines&) = delete;
    TShortDeadlines& operator=(const TShortDeadlines&) = delete;
};
