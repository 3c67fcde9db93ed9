#pragma once
// The base of the page items that keep a date list (the periods the server offers) and the record
// of one chosen period: the time-series pages and the market tables. It holds the two events, the
// date list and the period read from the last parsed period file, and loads the page's lists
// ("<code>_DateList.F10", and the trend of TTrendF10DataItem) at date-list priority by the page's
// rule for them, clearing the list and firing its event first.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "container/uF10DataTypes.h"
#include "container/uF10DiskFiles.h"
#include "items/uF10DataItem.h"

template <class TFilePeriod>
class TDatedF10DataItem : public TF10DataItem {
public:
    TNotifyEvent OnDateListChanged;
    TNotifyEvent OnDataChanged;

    TF10DateListRec DateList;
    TFilePeriod FilePeriod = 0;  // the period read from the last parsed period file

    void LoadDateList(int32_t /*ACode*/) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        TF10File::ClearDateList(DateList);
        Fire(OnDateListChanged);
        LoadByRule(ListLoad("_DateList.F10", F10KindDateList));
    }

protected:
    // ListGroup: the family a list download must have (0: not declared, the saved file's family).
    TDatedF10DataItem(TLoadRule ListRule, uint8_t ListGroup, std::shared_ptr<TDownCenter> Center)
        : TF10DataItem(std::move(Center)), FListRule(ListRule), FListGroup(ListGroup) {}

    // "<code><Suffix>" at date-list priority by the page's rule for its lists.
    TF10Load ListLoad(const char* Suffix, uint8_t Kind) const {
        TF10Load load;
        load.FileName = CodeText + Suffix;
        load.Rule = FListRule;
        load.Priority = PriorityDateList;
        if (FListGroup != 0) {
            load.Group = FListGroup;
            load.Kind = Kind;
        }
        return load;
    }

private:
    TLoadRule FListRule;
    uint8_t FListGroup;
};

// A dated page with a trend besides ("<code>_Trend.F10"), loaded with the date list by SetCode.
template <class TTrend>
class TTrendF10DataItem : public TDatedF10DataItem<uint16_t> {
public:
    TNotifyEvent OnTrendChanged;
    TTrend Trend;

    void LoadTrend(int32_t /*ACode*/) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        FClearTrend(Trend);
        Fire(OnTrendChanged);
        LoadByRule(ListLoad("_Trend.F10", 0));
    }

protected:
    using TClearTrend = void (*)(TTrend& Rec);
    TTrendF10DataItem(TLoadRule ListRule, TClearTrend ClearTrend, std::shared_ptr<TDownCenter> Center)
        : TDatedF10DataItem<uint16_t>(ListRule, 0, std::move(Center)), FClearTrend(ClearTrend) {}

private:
    TClearTrend FClearTrend;
};

// A dated item showing the record of one chosen period (a year, a date, a category). SetPeriod
// takes a new choice and Refresh loads the chosen one again with force, both through the family's
// LoadPeriod; a family whose choice loads more (its trend, the watched funds) adds it in Chosen.
template <class TBase, class TPeriod>
class TPeriodChoice : public TBase {
public:
    TPeriod Period = 0;  // the period last chosen

    virtual void LoadPeriod(int32_t ACode, TPeriod APeriod, bool Force) = 0;

    void SetPeriod(TPeriod APeriod) {
        std::lock_guard<std::recursive_mutex> g(this->Lock());
        Period = APeriod;
        LoadPeriod(this->Code, APeriod, false);
        Chosen(false);
    }

    void Refresh() override {
        std::lock_guard<std::recursive_mutex> g(this->Lock());
        LoadPeriod(this->Code, Period, true);
        Chosen(true);
    }

protected:
    using TBase::TBase;
    // After the chosen period's load; Again for a refresh.
    virtual void Chosen(bool /*Again*/) {}
};
