// The sample data tool's files of these families read back through the readers: every category
// of every market table with a few thousand funds in the order the category names, and the
// series and text files of the sample funds.
#ifdef SAMPLEDATA_PATH
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "SampleWorldFixture.h"
#include "base/TMemoryStream.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundNewsFiles.h"
#include "records/uFundSeriesFiles.h"
#include "container/uZLibCompress.h"

namespace {

// The fixture's root folder and written flag are static, so the sample world is checked once for
// the whole suite and both tests share them.
class SampleFilesTest : public ::testing::Test {
protected:
    // Each test asserts ok_ first, so a sample world that was never written fails once, up front,
    // instead of as a string of failed loads.
    static void SetUpTestSuite() {
        // The sample world the build wrote (SampleWorldFixture.h: server/ and program/), read in place.
        root_ = SAMPLE_WORLD_DIR;
        ok_ = TSampleWorld(std::string(), false).Written();
    }

    // A failed load is only an EXPECT: the test goes on with an empty stream, the reader's ASSERT
    // then fails, and the message names the relative path.
    static TMemoryStream Load(const std::string& rel) {
        TMemoryStream s;
        EXPECT_TRUE(LoadPackedFile((root_ / rel).string(), s)) << rel;
        return s;
    }
    // Joins a fund-relative path onto the server tree's fund folder, e.g. "LSJJJZ/000001/..."
    // becomes "server/F10DATA/XFile/Fund/LSJJJZ/000001/...".
    static std::string Fund(const std::string& rest) { return "server/F10DATA/XFile/Fund/" + rest; }

    static inline std::filesystem::path root_;
    static inline bool ok_ = false;
};

TEST_F(SampleFilesTest, MarketTablesHoldEveryCategorySorted) {
    ASSERT_TRUE(ok_);
    // Each table's pseudo code names both its folder and its file prefix, and its date list holds
    // category numbers rather than dates.
    for (TMarketTable t : {TMarketTable::SSJJJZ, TMarketTable::FBSSJJJZ, TMarketTable::HBSSJJJZ, TMarketTable::SSJJCP,
                           TMarketTable::SSJJPJ}) {
        const TMarketTableInfo& info = MarketTableInfo(t);
        const std::string code = std::to_string(info.PseudoCode);
        const std::string dir = Fund(std::string(info.Folder) + "/" + code + "/");
        TMemoryStream list = Load(dir + code + "_DateList.F10");
        TF10DateListRec dates;
        TF10File::ReadDateList(info.Group, list, dates);
        // The date list must name exactly as many categories as the table info declares, so a
        // missing or extra category fails here.
        ASSERT_EQ(dates.Dates.size(), info.Categories.size()) << code;
        for (uint32_t category : dates.Dates) {
            TMemoryStream s = Load(dir + code + "_" + std::to_string(category) + ".F10");
            size_t funds = 0;
            bool sorted = true;
            // Only some categories are checked for order, and the rest are only counted. For
            // SSJJJZ, 7000 needs strictly ascending codes, so a duplicated code fails, and 1000
            // needs non-increasing growth rates.
            switch (t) {
            case TMarketTable::SSJJJZ: {
                TFundSSJJJZData d;
                ASSERT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(s, d));
                EXPECT_EQ(d.Category, category);
                funds = d.Funds.size();
                for (size_t i = 1; i < funds; ++i) {
                    if (category == 7000) sorted = sorted && d.Funds[i - 1].Code < d.Funds[i].Code;
                    if (category == 1000) sorted = sorted && d.Funds[i - 1].GrowthRate >= d.Funds[i].GrowthRate;
                }
                break;
            }
            case TMarketTable::FBSSJJJZ: {
                TFundFBSSJJJZData d;
                ASSERT_TRUE(TFundFBSSJJJZFile::ReadFBSSJJJZData(s, d));
                funds = d.Funds.size();
                for (size_t i = 1; i < funds && category == 8000; ++i)
                    sorted = sorted && d.Funds[i - 1].PremiumRate >= d.Funds[i].PremiumRate;
                break;
            }
            case TMarketTable::HBSSJJJZ: {
                TFundHBSSJJJZData d;
                ASSERT_TRUE(TFundHBSSJJJZFile::ReadHBSSJJJZData(s, d));
                funds = d.Funds.size();
                for (size_t i = 1; i < funds && category == 3000; ++i) sorted = sorted && d.Funds[i - 1].Yield7 >= d.Funds[i].Yield7;
                break;
            }
            case TMarketTable::SSJJCP: {
                TFundSSJJCPData d;
                ASSERT_TRUE(TFundSSJJCPFile::ReadSSJJCPData(s, d));
                funds = d.Funds.size();
                // Maps a category to a ranking period index: 1000 gives 0, 2000 gives 1, 3000
                // gives 2.
                const int p = int(category / 1000) - 1;
                bool seenNoValue = false;
                for (size_t i = 0; i < funds; ++i) {
                    // Funds without a value for the period must all come after the valued ones.
                    // Once one has been seen, any later valued fund clears sorted. A valued fund
                    // at index i must hold place i+1, e.g. the third fund must hold place 3.
                    if (!d.Funds[i].HasValue(p)) { seenNoValue = true; continue; }
                    sorted = sorted && !seenNoValue && d.Funds[i].Place[p] == int32_t(i + 1);
                }
                break;
            }
            case TMarketTable::SSJJPJ: {
                TFundSSJJPJData d;
                ASSERT_TRUE(TFundSSJJPJFile::ReadSSJJPJData(s, d));
                funds = d.Funds.size();
                for (size_t i = 1; i < funds && category == 2000; ++i) sorted = sorted && d.Funds[i - 1].Star >= d.Funds[i].Star;
                break;
            }
            }
            // Every category of every table must list at least 2000 funds, whatever its order.
            EXPECT_GE(funds, 2000u) << code << " " << category;
            EXPECT_TRUE(sorted) << code << " " << category;
        }
    }
    // The account book reads the open-end table sorted by code from the program folder.
    TMemoryStream local = Load("program/Data/F10/Fund/SSJJJZ/101010/101010_7000.F10");
    // The same open-end table is also read from the program folder's copy, outside the server
    // tree.
    TFundSSJJJZData d;
    EXPECT_TRUE(TFundSSJJJZFile::ReadSSJJJZData(local, d));
}

TEST_F(SampleFilesTest, SeriesAndTextFilesOfTheSampleFunds) {
    ASSERT_TRUE(ok_);
    TFundLSJJJZData year;
    // The 2006 year file of fund 000001 is read from the program folder and must hold more than
    // 200 daily values.
    EXPECT_TRUE(LoadLSJJJZYearFile((root_ / "program/Data/F10/").string(), "000001", 2006, year));
    EXPECT_GT(year.List.size(), 200u);

    TMemoryStream trend = Load(Fund("LSJJJZ/000001/000001_Trend.F10"));
    TFundLSJJJZ_TrendData t;
    // A trend file must carry both a daily and a monthly series.
    ASSERT_TRUE(TFundLSJJJZFile::ReadTrendData(trend, t));
    EXPECT_FALSE(t.Daily.empty());
    EXPECT_FALSE(t.Monthly.empty());

    TMemoryStream stsl = Load(Fund("STSL/500001/500001_2007.F10"));
    TFundSTSLData sd;
    ASSERT_TRUE(TFundSTSLFile::ReadSTSLData(stsl, sd));
    EXPECT_EQ(sd.Year, 2007);
    EXPECT_FALSE(sd.List.empty());

    TMemoryStream cptj = Load(Fund("CPTJ/000001/000001_20061231.F10"));
    TFundCPTJData cd;
    ASSERT_TRUE(TFundCPTJFile::ReadCPTJData(cptj, cd));
    EXPECT_EQ(cd.ReportDate, 20061231u);
    // The holdings report must list exactly five seats, and the first must have a name.
    ASSERT_EQ(cd.Seats.size(), 5u);
    EXPECT_FALSE(cd.Seats[0].Seat.empty());

    TMemoryStream jjkm = Load(Fund("JJKM/500001/500001_Open.F10"));
    TFundJJKMData jd;
    ASSERT_TRUE(TFundJJKMFile::ReadJJKMData(jjkm, jd));
    ASSERT_EQ(jd.Titles.size(), 2u);
    // The content file's name is built from the first title's number, and the content read back
    // must carry that same number.
    TMemoryStream content = Load(Fund("JJKM/500001/500001_" + std::to_string(jd.Titles[0].Number) + "_Content.F10"));
    TStockGSWDContent c;
    ASSERT_TRUE(TFundJJKMFile::ReadJJKMContent(content, c));
    EXPECT_EQ(c.Number, jd.Titles[0].Number);

    // The news files are followed as a chain: the file list, then the first titles page, then the
    // article of its first title.
    TMemoryStream list = Load(Fund("News/FileList.F10"));
    TNewsFileListData nl;
    ASSERT_TRUE(TIndexNewsFile::ReadFileList(list, nl));
    ASSERT_FALSE(nl.Entries.empty());
    TMemoryStream titles = Load(Fund("News/Titles_1.F10"));
    TTitlesData nt;
    ASSERT_TRUE(TIndexNewsFile::ReadTitles(titles, nt));
    ASSERT_FALSE(nt.Titles.empty());
    TMemoryStream article = Load(Fund("News/" + std::to_string(nt.Titles[0].Number) + "_Content.F10"));
    TNewsContent na;
    ASSERT_TRUE(TIndexNewsFile::ReadContent(article, na));
    EXPECT_FALSE(na.Text.empty());

    TMemoryStream docs = Load(Fund("JJGG/000001/000001_Titles.F10"));
    TStockGSWDTitleData gd;
    ASSERT_TRUE(TStockGSWDFile::ReadTitleData(docs, gd));
    // Exactly three catalogs are expected in the announcement titles file.
    EXPECT_EQ(gd.Catalogs.size(), 3u);
    EXPECT_FALSE(gd.Titles.empty());
}

}  // namespace
#endif
