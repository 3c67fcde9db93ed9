// The sample world is one world: a fund's net value on a date is the same in every file family
// that carries it, and the code table lists every fund that a market table lists.
#if defined(SAMPLEDATA_PATH)
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AccountFixture.h"
#include "SampleWorldFixture.h"
#include "SampleNetTables.h"
#include "records/uEstimateFiles.h"
#include "records/uFundCodeTable.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundProfileFiles.h"
#include "records/uFundSeriesFiles.h"
#include "base/TMemoryStream.h"
#include "container/uZLibCompress.h"

namespace {

// The sample world the build wrote (SampleWorldFixture.h), read in place.
class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TSampleWorld(std::string(), false).Written()); }
    const std::filesystem::path server_ = TSampleWorld::ServerTree();
    const std::filesystem::path program_ = TSampleWorld::ProgramTree();
    TMemoryStream Payload(const std::string& rel) {
        TMemoryStream s;
        EXPECT_TRUE(LoadPackedFile((server_ / rel).string(), s)) << rel;
        return s;
    }
    // Unit net value by date from a fund's history year file.
    std::map<int32_t, float> HistoryYear(const std::string& code, int year) {
        auto s = Payload("F10DATA/XFile/Fund/LSJJJZ/" + code + "/" + code + "_" + std::to_string(year) + ".F10");
        TFundLSJJJZData d;
        EXPECT_TRUE(TFundLSJJJZFile::ReadLSJJJZData(s, d)) << code;
        std::map<int32_t, float> byDate;
        for (const auto& e : d.List) byDate[e.Date] = e.UnitValue;
        return byDate;
    }
};

TEST_F(SampleWorld, OneNetValuePerFundAndDateInEveryFamily) {
    TSampleNetTables tables;
    ASSERT_TRUE(ReadSampleNetTables(server_.string(), tables));
    const TFundSSJJJZData& table = tables.Open;
    const TFundFBSSJJJZData& closed = tables.Closed;
    auto returnsStream = Payload("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10");
    TFundSSJJCPData returns;
    ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(returnsStream, returns));
    TAFundEstimateData estimates;
    ASSERT_EQ(LoadEstimateFile((server_ / "F10DATA/ForeCast/Estimate.F10").string(), estimates), TEstimateLoad::Loaded);

    const int32_t today = int32_t(table.TodayDate);
    const int32_t prevDay = int32_t(table.PrevDate);
    ASSERT_GT(today, 20050101);
    std::map<std::string, const TFundSSJJJZ_Fund*> latest;
    for (const auto& f : table.Funds) latest[f.Code] = &f;
    for (const auto& f : closed.Funds) latest.emplace(f.Code, &f);

    for (const char* code : {"000001", "500001", "003003"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(latest.count(code));
        const TFundSSJJJZ_Fund& row = *latest[code];
        // History years: the same value on the table's date and on the day before.
        auto year = HistoryYear(code, today / 10000);
        ASSERT_TRUE(year.count(today));
        EXPECT_FLOAT_EQ(year[today], row.UnitValue);
        EXPECT_FLOAT_EQ(year[prevDay], row.PrevUnitValue);
        // Nothing is published after the world's latest date.
        EXPECT_EQ(year.rbegin()->first, today);
        // The profile page.
        auto general = Payload("F10DATA/XFile/Fund/JJGK/" + std::string(code) + "/" + code + "_General.F10");
        TFundJJGKData profile;
        ASSERT_TRUE(TFundJJGKFile::ReadJJGKData(general, profile));
        EXPECT_FLOAT_EQ(profile.Info.NetValue, row.UnitValue);
        EXPECT_FLOAT_EQ(profile.Info.TotalNetValue, row.TotalValue);
        // The latest day's estimate of an open-end fund starts from the value of the day before; a
        // closed-end or money-market fund is not estimated.
        bool estimated = false;
        for (const auto& e : estimates.Lists)
            if (e.Code == code) {
                estimated = true;
                EXPECT_FLOAT_EQ(e.PrevNav, row.PrevUnitValue);
            }
        EXPECT_EQ(estimated, std::string(code) == "000001");
    }
    // The money-market fund keeps its unit value of 1; the closed-end table agrees with the open one.
    EXPECT_FLOAT_EQ(latest["003003"]->UnitValue, 1.0f);
    for (const auto& f : closed.Funds) {
        if (f.Code == "500001") {
            EXPECT_FLOAT_EQ(f.UnitValue, latest["500001"]->UnitValue);
        }
    }
    // The returns table's unit value, for every fund it shares with the net-value table.
    int shared = 0;
    for (const auto& f : returns.Funds) {
        auto it = latest.find(f.Code);
        if (it == latest.end() || it->second->UnitValue == 0) continue;
        ++shared;
        EXPECT_FLOAT_EQ(f.UnitValue, it->second->UnitValue) << f.Code;
    }
    EXPECT_GT(shared, 2000);
    // Estimates of market funds start from their table value of the day before too.
    for (const auto& e : estimates.Lists) {
        auto it = latest.find(e.Code);
        ASSERT_NE(it, latest.end()) << e.Code;
        EXPECT_FLOAT_EQ(e.PrevNav, it->second->PrevUnitValue) << e.Code;
    }
    // The premium page's net values are the history's.
    auto stsl = Payload("F10DATA/XFile/Fund/STSL/500001/500001_" + std::to_string(today / 10000) + ".F10");
    TFundSTSLData premium;
    ASSERT_TRUE(TFundSTSLFile::ReadSTSLData(stsl, premium));
    auto closedYear = HistoryYear("500001", today / 10000);
    ASSERT_FALSE(premium.List.empty());
    for (const auto& p : premium.List) EXPECT_FLOAT_EQ(p.UnitValue, closedYear[p.Date]) << p.Date;
}

TEST_F(SampleWorld, TheCodeTableListsEveryFundOfEveryTable) {
    std::vector<TCodeTableRec> codes;
    ASSERT_TRUE(LoadFundCodeTable((program_ / "System/FundCodeTable.F10").string(), codes));
    std::set<uint32_t> known;
    for (const auto& c : codes) known.insert(c.Code);
    for (const char* rel : {"SSJJJZ/101010/101010_7000.F10", "SSJJJZ/202020/202020_7000.F10", "SSJJJZ/303030/303030_1000.F10",
                            "SSJJCP/101030/101030_1000.F10", "SSJJPJ/101040/101040_1000.F10"}) {
        auto s = Payload(std::string("F10DATA/XFile/Fund/") + rel);
        std::vector<std::string> tableCodes;
        const std::string name(rel);
        if (name.find("101010") != std::string::npos) {
            TFundSSJJJZData d;
            ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, d));
            for (auto& f : d.Funds) tableCodes.push_back(f.Code);
        } else if (name.find("202020") != std::string::npos) {
            TFundFBSSJJJZData d;
            ASSERT_TRUE(TFundFBSSJJJZFile::ReadFBSSJJJZData(s, d));
            for (auto& f : d.Funds) tableCodes.push_back(f.Code);
        } else if (name.find("303030") != std::string::npos) {
            TFundHBSSJJJZData d;
            ASSERT_TRUE(TFundHBSSJJJZFile::ReadHBSSJJJZData(s, d));
            for (auto& f : d.Funds) tableCodes.push_back(f.Code);
        } else if (name.find("101030") != std::string::npos) {
            TFundSSJJCPData d;
            ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(s, d));
            for (auto& f : d.Funds) tableCodes.push_back(f.Code);
        } else {
            TFundSSJJPJData d;
            ASSERT_TRUE(TFundSSJJPJFile::ReadSSJJPJData(s, d));
            for (auto& f : d.Funds) tableCodes.push_back(f.Code);
        }
        ASSERT_GT(tableCodes.size(), 1000u) << rel;
        for (const auto& c : tableCodes) EXPECT_TRUE(known.count(uint32_t(std::stoul(c)))) << rel << " " << c;
    }
}

}  // namespace
#endif
