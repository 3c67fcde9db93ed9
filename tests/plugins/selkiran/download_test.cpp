// The screening data: Selkiran's readers against files laid out by hand, and the download thread
// against the loopback data server (fallback to the saved copy, damaged bodies, abort at once).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/AtomicFile.h"
#include "LoopbackServer.h"
#include "SelkiranFixture.h"
#include "ShortDeadlines.h"
#include "uChooseFundDown.h"
#include "WaitUntil.h"
#include "WrongAnswers.h"

namespace fs = std::filesystem;

namespace {

// Builds three funds whose every value depends on the index i, so each field read back names the
// fund it came from. For example, fund 2 (i = 1) gets code "160002", Growth[0] = 10*2+0+0.25 =
// 20.25 and Growth[5] = 25.25, and fund 3 gets Stars = 5.
std::vector<TestFund> ThreeFunds() {
    std::vector<TestFund> v(3);
    for (int i = 0; i < 3; ++i) {
        v[size_t(i)].Code = "16000" + std::to_string(i + 1);
        v[size_t(i)].Name = "Fund " + std::to_string(i + 1);
        for (int p = 0; p < 6; ++p) v[size_t(i)].Growth[p] = float(10 * (i + 1) + p) + 0.25f;
        v[size_t(i)].Stars = i + 3;
        // Each level is in 1..5. For fund 3 (i = 2), k = 0 gives 3 and k = 15 gives (2+15)%5+1 =
        // 3; the ratings test checks these two values.
        for (int k = 0; k < 16; ++k) v[size_t(i)].Levels[k] = (i + k) % 5 + 1;
    }
    return v;
}

// These are the keys the loopback server serves under. The first download test expects the
// requests to reach the server with a lower-case "fund" in the path.
const char* const ReturnsServerPath = "F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10";
const char* const RatingsServerPath = "F10DATA/XFile/Fund/SSJJPJ/101040/101040_1000.F10";

::testing::AssertionResult WaitFinished(const Selkiran::THttpThread& t, std::chrono::milliseconds Deadline = EventDeadline) {
    // Polls Finished() until it turns true or the deadline passes. The result is an
    // AssertionResult, so callers can ASSERT on it and a timeout reports the description.
    return WaitUntil("the download thread finished", [&] { return t.Finished(); }, Deadline);
}

}  // namespace

TEST(ChooseFiles, ReadersFollowTheOffsetTablesWhateverTheHeaderSays) {
    TempFolder dir;
    const auto funds = ThreeFunds();
    // The header group/kind pairs include zeros, and the expected values are the same in every
    // pass. The readers must therefore locate entries through the offset tables, never through
    // these header fields.
    for (auto [group, kind] : {std::pair<int, int>{33, 44}, {0, 0}, {34, 45}}) {
        SCOPED_TRACE(group);
        // Every pass writes to the same path, so each atomic write replaces the previous pass's
        // file.
        ASSERT_TRUE(WriteFileAtomic(dir.Path() + "r.F10", Packed(ReturnsPayload(funds, uint8_t(group), uint8_t(kind)))));
        TFundSSJJCPData r;
        ASSERT_TRUE(LoadReturnsFile(dir.Path() + "r.F10", r));
        EXPECT_EQ(r.Count, 3);
        EXPECT_EQ(r.Category, 1000u);
        EXPECT_EQ(r.NetDate, 20070601u);
        EXPECT_EQ(r.UpdateTime, "2007-06-01 15:00");
        ASSERT_EQ(r.Funds.size(), 3u);
        EXPECT_EQ(r.Funds[1].Code, "160002");
        EXPECT_EQ(r.Funds[1].Name, "Fund 2");
        EXPECT_FLOAT_EQ(r.Funds[1].Rate[cpWeek], 20.25f);
        EXPECT_FLOAT_EQ(r.Funds[1].Rate[cpYear], 24.25f);
        EXPECT_FLOAT_EQ(r.Funds[1].Rate[cpThisYear], -777.f);
        EXPECT_FLOAT_EQ(r.Funds[1].Rate[cpSinceLaunch], 25.25f);
        // Tail entries come from the payload builder, not from ThreeFunds; this checks the reader
        // carries the trailing words through unchanged.
        EXPECT_EQ(r.Funds[2].Tail[9], 0xAABBCCDDu);

        // The ratings header gets group+1 and kind+1 ({34,45}, {1,1}, {35,46}), so the two files
        // never carry the same header pair in a pass.
        ASSERT_TRUE(WriteFileAtomic(dir.Path() + "p.F10", Packed(RatingsPayload(funds, uint8_t(group + 1), uint8_t(kind + 1)))));
        TFundSSJJPJData p;
        ASSERT_TRUE(LoadRatingsFile(dir.Path() + "p.F10", p));
        EXPECT_EQ(p.Count, 3);
        EXPECT_EQ(p.StarDate, 20070531u);
        ASSERT_EQ(p.Funds.size(), 3u);
        EXPECT_EQ(p.Funds[2].Code, "160003");
        EXPECT_EQ(p.Funds[2].Reserved, 99);
        EXPECT_EQ(p.Funds[2].Star, 5);
        EXPECT_EQ(p.Funds[2].Grade[0][0], 3);
        EXPECT_EQ(p.Funds[2].Grade[3][3], (2 + 15) % 5 + 1);
        EXPECT_EQ(p.Funds[2].Tail[4], -1);
    }
}

TEST(ChooseFiles, ShortFileLeavesZerosAndDamagedFileIsDeleted) {
    TempFolder dir;
    // Count 5, two entries present: the other three stay zero.
    ASSERT_TRUE(WriteFileAtomic(dir.Path() + "r.F10", Packed(ReturnsPayload(ThreeFunds(), 33, 44, 5))));
    TFundSSJJCPData r;
    ASSERT_TRUE(LoadReturnsFile(dir.Path() + "r.F10", r));
    // The vector is sized from the declared count (5), not from the entries present. Entries past
    // the last written one keep their default empty code and zero rates.
    ASSERT_EQ(r.Funds.size(), 5u);
    EXPECT_EQ(r.Funds[2].Code, "160003");
    EXPECT_EQ(r.Funds[3].Code, "");
    EXPECT_EQ(r.Funds[4].Rate[cpWeek], 0.f);

    const std::string bad = dir.Path() + "bad.F10";
    // Eight plain bytes that do not unpack, written as a file the reader must reject.
    ASSERT_TRUE(WriteFileAtomic(bad, std::vector<uint8_t>{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}));
    TFundSSJJPJData p;
    // The count is preset to 7 so the next check can show that a failed load leaves the output
    // struct untouched.
    p.Count = 7;
    EXPECT_FALSE(LoadRatingsFile(bad, p));
    EXPECT_EQ(p.Count, 7);   // unchanged
    // A file that fails to unpack is removed by the reader itself. A later dialog therefore never
    // meets it again.
    EXPECT_FALSE(FileExists(bad));
    // A missing file is also a plain false, with no exception.
    EXPECT_FALSE(LoadRatingsFile(dir.Path() + "missing.F10", p));
}

TEST(ChooseDownload, BothFilesFetchedSavedAndHandedOver) {
    LoopbackServer srv;
    srv.PutPacked(ReturnsServerPath, ReturnsPayload(ThreeFunds()));
    srv.PutPacked(RatingsServerPath, RatingsPayload(ThreeFunds()));
    TempFolder home;
    fs::create_directories(home.Path() + "Data/Account");
    auto data = std::make_shared<TChooseFundData>();
    // The base URL here ends in "/", while the other tests pass it without one. The request log
    // below still shows a single slash, so the thread's joining copes with both forms.
    Selkiran::THttpThread t(data, srv.BaseUrl() + "/", home.Path() + "Data/Account/");
    t.Start();
    ASSERT_TRUE(WaitFinished(t));
    t.Stop();
    EXPECT_EQ(t.Failures(), 0);
    EXPECT_EQ(data->ReturnsData.Count, 3);
    EXPECT_EQ(data->RatingsData.Count, 3);
    // Each download is saved under the last component of its server path.
    EXPECT_TRUE(FileExists(home.Path() + "Data/Account/101030_1000.F10"));
    EXPECT_TRUE(FileExists(home.Path() + "Data/Account/101040_1000.F10"));
    // The paths as the server sees them, lower-case "fund" and no query.
    const auto log = srv.Server().RequestLog();
    // Exactly two requests arrive, returns before ratings, with no retries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "/F10DATA/XFile/fund/SSJJCP/101030/101030_1000.F10");
    EXPECT_EQ(log[1], "/F10DATA/XFile/fund/SSJJPJ/101040/101040_1000.F10");
}

TEST(ChooseDownload, FailuresFallBackToTheSavedCopyOrLeaveTheCountZero) {
    struct Case {
        const char* what;
        bool savedCopies;       // an earlier dialog left both files
        bool accountFolder;
        TServerFault returnsFault;
        bool damagedReturnsBody;
        int returnsCount, ratingsCount;
    };
    // A count of 3 means a fresh download was parsed and 2 means the earlier two-fund copy was
    // read. Ratings is always 3 because only the returns table is faulted.
    const Case cases[] = {
        {"no server file, no copy", false, true, {.Status = 404}, false, 0, 3},
        {"no server file, earlier copy parsed", true, true, {.Status = 404}, false, 2, 3},
        {"body cut mid-way, earlier copy parsed", true, true, {.Truncate = true}, false, 2, 3},
        {"body that does not unpack keeps the copy", true, true, {}, true, 2, 3},
        {"body that does not unpack, no copy", false, true, {}, true, 0, 3},
        {"no Data/Account folder: created by the save", false, false, {}, false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer srv;
        if (c.damagedReturnsBody)
            srv.PutFile(ReturnsServerPath, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        else
            srv.PutPacked(ReturnsServerPath, ReturnsPayload(ThreeFunds()));
        srv.PutPacked(RatingsServerPath, RatingsPayload(ThreeFunds()));
        // The fault is keyed by file name and touches only the returns request.
        srv.Server().SetFault("101030_1000.F10", c.returnsFault);
        TempFolder home;
        const std::string folder = home.Path() + "Data/Account/";
        // In the last case the folder is absent, and the save of a good download has to create it.
        if (c.accountFolder) fs::create_directories(folder);
        if (c.savedCopies) {
            auto two = ThreeFunds();
            two.pop_back();
            ASSERT_TRUE(WriteFileAtomic(folder + "101030_1000.F10", Packed(ReturnsPayload(two))));
            ASSERT_TRUE(WriteFileAtomic(folder + "101040_1000.F10", Packed(RatingsPayload(two))));
        }
        auto data = std::make_shared<TChooseFundData>();
        Selkiran::THttpThread t(data, srv.BaseUrl(), folder);
        t.Start();
        ASSERT_TRUE(WaitFinished(t));
        EXPECT_EQ(data->ReturnsData.Count, c.returnsCount);
        EXPECT_EQ(data->RatingsData.Count, c.ratingsCount);
        // The returns file exists exactly when an earlier copy was left or the download succeeded.
        // In the "does not unpack, no copy" case, neither the bad body nor any copy remains.
        EXPECT_EQ(FileExists(folder + "101030_1000.F10"), c.savedCopies || c.returnsCount == 3);
    }
}

TEST(ChooseDownload, SavedCopyThatDoesNotUnpackIsDeletedAndTheRatingsStillCome) {
    LoopbackServer srv;
    srv.PutPacked(RatingsServerPath, RatingsPayload(ThreeFunds()));
    TempFolder home;
    const std::string folder = home.Path() + "Data/Account/";
    fs::create_directories(folder);
    // Forty bytes of 0x5a stand in for a saved copy that does not unpack. The server has no
    // returns table, so this copy is the only source.
    ASSERT_TRUE(WriteFileAtomic(folder + "101030_1000.F10", std::vector<uint8_t>(40, 0x5a)));
    auto data = std::make_shared<TChooseFundData>();
    Selkiran::THttpThread t(data, srv.BaseUrl(), folder);
    t.Start();
    ASSERT_TRUE(WaitFinished(t));
    // The damaged copy yields no funds and is deleted. The ratings table is still fetched, so one
    // table failing does not skip the other.
    EXPECT_EQ(data->ReturnsData.Count, 0);
    EXPECT_FALSE(FileExists(folder + "101030_1000.F10"));
    EXPECT_EQ(data->RatingsData.Count, 3);
}

TEST(ChooseDownload, StopAbortsAHangingTransferAtOnce) {
    LoopbackServer srv;
    srv.PutPacked(ReturnsServerPath, ReturnsPayload(ThreeFunds()));
    srv.PutPacked(RatingsServerPath, RatingsPayload(ThreeFunds()));
    for (bool stall : {false, true}) {
        SCOPED_TRACE(stall);
        // One server serves both passes, so the faults and log from the previous pass are cleared
        // first.
        srv.Server().ClearFaults();
        srv.Server().ClearLog();
        // The two fault modes are both meant to hang the returns transfer, so in each mode Stop
        // must abort it.
        srv.Server().SetFault("101030_1000.F10", stall ? TServerFault{.Stall = true} : TServerFault{.Hold = true});
        TempFolder home;
        fs::create_directories(home.Path() + "Data/Account");
        auto data = std::make_shared<TChooseFundData>();
        Selkiran::THttpThread t(data, srv.BaseUrl(), home.Path() + "Data/Account/");
        t.Start();
        // Waiting for the request ensures Stop lands mid-transfer, not before the first request.
        ASSERT_TRUE(WaitUntil("the returns table requested", [&] { return srv.Server().RequestCount("101030_1000.F10") > 0; }));
        ASSERT_EQ(srv.Server().RequestCount("101030_1000.F10"), 1);
        EXPECT_TRUE(NeverWithin("the download finished while the server held its table", [&] { return t.Finished(); },
                                std::chrono::milliseconds(100)));
        // Aborted, not waited for: well before the transfer's own limits (15 s connect, 20 s
        // stall), which a stop that only joined the worker would wait out.
        const auto before = std::chrono::steady_clock::now();
        t.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
        EXPECT_TRUE(t.Finished());
        // The second step is skipped and nothing is saved.
        EXPECT_EQ(srv.Server().RequestCount("101040_1000.F10"), 0);
        EXPECT_EQ(data->ReturnsData.Count, 0);
        EXPECT_FALSE(FileExists(home.Path() + "Data/Account/101030_1000.F10"));
        // Lets go of the answers the server is still holding, before the next pass or server
        // teardown.
        srv.Server().ReleaseAll();
    }
}

// A server that drips both tables two bytes a second holds the dialog's download only for the
// family's deadline (tables of the whole market) each, never the old default's 17.6 minutes; the
// copies of an earlier dialog are kept and read.
TEST(ChooseDownload, DrippedTablesEndByTheFamilyDeadline) {
    // Held for the whole test, so the per-family deadlines apply to both dripped transfers.
    TShortDeadlines shortened;
    LoopbackServer srv;
    srv.PutPacked(ReturnsServerPath, ReturnsPayload(ThreeFunds()));
    srv.PutPacked(RatingsServerPath, RatingsPayload(ThreeFunds()));
    // "_1000.F10" matches both file names, so both tables drip. RequestCount with the same key at
    // the end counts both requests.
    srv.Server().SetFault("_1000.F10", {.TrickleMs = DripMs});
    TempFolder home;
    const std::string folder = home.Path() + "Data/Account/";
    auto two = ThreeFunds();
    two.pop_back();
    ASSERT_TRUE(WriteFileAtomic(folder + "101030_1000.F10", Packed(ReturnsPayload(two))));
    ASSERT_TRUE(WriteFileAtomic(folder + "101040_1000.F10", Packed(RatingsPayload(two))));
    auto data = std::make_shared<TChooseFundData>();
    Selkiran::THttpThread t(data, srv.BaseUrl(), folder);
    t.Start();
    // Twice the family bound leaves slack for two tables that each end at the bound.
    EXPECT_TRUE(WaitFinished(t, std::chrono::milliseconds(2 * FamilyBoundMs))) << "a dripped table outlived its family's deadline";
    t.Stop();
    EXPECT_EQ(srv.Server().RequestCount("_1000.F10"), 2);
    // The counts of 2 come from the earlier copies, so neither dripped body replaced them.
    EXPECT_EQ(data->ReturnsData.Count, 2);
    EXPECT_EQ(data->RatingsData.Count, 2);
}

// A 200 answer that is not the table asked for (the other table, random bytes, a web page, a
// container declaring 64 MiB) is a failed download: the saved copies stay byte for byte and are
// what the dialog screens.
TEST(ChooseDownload, AnswersThatAreNotTheTableNeverReplaceTheSavedCopy) {
    struct Case {
        const char* what;
        std::vector<uint8_t> returns, ratings;
    };
    const Case cases[] = {
        {"the other family", Packed(RatingsPayload(ThreeFunds())), Packed(ReturnsPayload(ThreeFunds()))},
        {"random bytes", RandomBytes(3000), RandomBytes(3000)},
        {"a web page", CaptivePortalPage(), CaptivePortalPage()},
        {"a container declaring 64 MiB", DeclaringContainer(Packed(ReturnsPayload(ThreeFunds()))),
         DeclaringContainer(Packed(RatingsPayload(ThreeFunds())))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer srv;
        srv.PutFile(ReturnsServerPath, c.returns);
        srv.PutFile(RatingsServerPath, c.ratings);
        TempFolder home;
        const std::string folder = home.Path() + "Data/Account/";
        fs::create_directories(folder);
        auto two = ThreeFunds();
        two.pop_back();
        const auto returns = Packed(ReturnsPayload(two)), ratings = Packed(RatingsPayload(two));
        // The saved copies are written under the names the thread uses, and the exact bytes are
        // kept for comparison after the run.
        ASSERT_TRUE(WriteFileAtomic(folder + ReturnsFileName, returns));
        ASSERT_TRUE(WriteFileAtomic(folder + RatingsFileName, ratings));
        auto data = std::make_shared<TChooseFundData>();
        Selkiran::THttpThread t(data, srv.BaseUrl(), folder);
        t.Start();
        ASSERT_TRUE(WaitFinished(t));
        // One failure per table: a 200 answer that is not the right table counts as a failed
        // download.
        EXPECT_EQ(t.Failures(), 2);
        std::vector<uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(folder + ReturnsFileName, after));
        // The saved copy must be unchanged byte for byte; the same buffer is then reused for the
        // ratings file.
        EXPECT_EQ(after, returns);
        ASSERT_TRUE(ReadWholeFile(folder + RatingsFileName, after));
        EXPECT_EQ(after, ratings);
        EXPECT_EQ(data->ReturnsData.Count, 2);
        EXPECT_EQ(data->RatingsData.Count, 2);
    }
}
