#pragma once
// The watched-funds table (page 30, pseudo-code 101010): the rows of the latest net-value table
// for the funds of System/Attention.our only, in the order of the chosen category, with a delete
// column that removes a fund from that file, and a button that adds the fund chosen through the
// code search. The frame reads the watched-funds file itself at every fill; its item loads no
// watched list.
#include "market/uFrameFundSSJJJZ.h"

class TFundMYFUNDFrame : public TFundSSJJJZFrame {
    Q_OBJECT
public:
    explicit TFundMYFUNDFrame(QWidget* Owner = nullptr);

    void AddToAttClick();

protected:
    std::optional<std::vector<int>> ShownRecords() override;
    void DeleteRow(int Row) override;
};
