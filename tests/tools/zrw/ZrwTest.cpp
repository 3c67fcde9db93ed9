// The zrw tool as maintainers run it: list, extract and create, and one-line refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "ArchiveTestUtil.h"
#include "uDosDateTime.h"

using namespace archtest;

namespace {
// The exit code is -1 when the tool did not exit normally, for example when a signal ended it.
struct Result {
    int code;
    std::string out, err;
};
// Runs zrw through the shell and sends stdout and stderr into files in the scratch folder. It
// reads those files back and then deletes them, so later directory listings see only what zrw
// itself wrote.
Result Zrw(const ScratchDir& dir, const std::string& args) {
    const std::string cmd = std::string("'") + ZRW_PROGRAM + "' " + args + " >'" + dir("stdout") + "' 2>'" + dir("stderr") + "'";
    int status = std::system(cmd.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir("stdout")), ReadFile(dir("stderr"))};
    fs::remove(dir("stdout"));
    fs::remove(dir("stderr"));
    return r;
}
// Wraps a path in single quotes so that spaces and non-ASCII names reach zrw as one shell word.
std::string Q(const std::string& s) { return "'" + s + "'"; }
}

TEST(Zrw, CreateListExtract) {
    ScratchDir dir;
    // 20000 bytes is more than the 16384-byte chunk that the old archives split data into.
    WriteFile(dir("acc/Account.dat"), Text(20000));
    WriteFile(dir("acc/账户.dat"), "x");
    // Only files directly in the folder are archived, so the listing leaves out the file in sub.
    WriteFile(dir("acc/sub/ignored.dat"), "not directly in the folder");
    // Both times use even seconds because DOS date-times store seconds in two-second steps, so an
    // odd second could not round-trip.
    SetMTime(dir("acc/Account.dat"), LocalTime(2021, 3, 4, 5, 6, 8));
    SetMTime(dir("acc/账户.dat"), LocalTime(2021, 12, 31, 23, 59, 58));

    Result c = Zrw(dir, "create " + Q(dir("BackFile.zrw")) + " " + Q(dir("acc")));
    ASSERT_EQ(c.code, 0) << c.err;
    Result l = Zrw(dir, "list " + Q(dir("BackFile.zrw")));
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(l.out, dir("acc/Account.dat") + "\t20000\t2021-03-04 05:06:08\n" +
                         dir("acc/账户.dat") + "\t1\t2021-12-31 23:59:58\n");
    Result x = Zrw(dir, "extract " + Q(dir("BackFile.zrw")) + " " + Q(dir("out")));
    ASSERT_EQ(x.code, 0) << x.err;
    EXPECT_EQ(Listing(dir("out")), (std::vector<std::string>{"Account.dat", "账户.dat"}));
    EXPECT_EQ(ReadFile(dir("out/Account.dat")), Text(20000));
}

TEST(Zrw, ExtractsOldArchivesByteExactly) {
    ScratchDir dir;
    // The first file is a full 16384-byte chunk followed by 2000 random bytes: 18384 in all. The
    // second is 5000 zeros plus "end": 5003 bytes.
    const std::string one = Text(16384) + Random(2000, 31), two = std::string(5000, '\0') + "end";
    ArchiveBuilder a;
    // The first entry mixes an LZ-encoded chunk and a stored chunk. The second is one block.
    // Extracting keeps only the part of each path after the last backslash.
    a.Header("", int32_t(one.size() + two.size()), 2)
        .Entry("c:\\olvenar\\data\\account\\account.dat", 0x50B1528Fu).ECS({LzEncode(one.substr(0, 16384)), LzStored(one.substr(16384))})
        .Entry("c:\\olvenar\\data\\account\\" + gbk::kJiJin + ".dat", 0x50B1528Fu).EC2().ZBlock(two).End()
        .End();
    a.Save(dir("old.zrw"));
    Result l = Zrw(dir, "list " + Q(dir("old.zrw")));
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(l.out, "c:\\olvenar\\data\\account\\account.dat\t18384\t2020-05-17 10:20:30\n"
                     "c:\\olvenar\\data\\account\\基金.dat\t5003\t2020-05-17 10:20:30\n");
    Result x = Zrw(dir, "extract " + Q(dir("old.zrw")) + " " + Q(dir("out")));
    ASSERT_EQ(x.code, 0) << x.err;
    EXPECT_EQ(ReadFile(dir("out/account.dat")), one);
    EXPECT_EQ(ReadFile(dir("out/基金.dat")), two);
}

TEST(Zrw, RefusesBadArchivesWithOneLine) {
    ScratchDir dir;
    struct Case {
        const char* what;
        ArchiveBuilder bytes;
        const char* err;
        // Most cases must fail both list and extract. Cases with listFails false must fail only
        // extract.
        bool listFails = true;
    };
    std::vector<Case> cases;
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", 0).Raw(std::string("PK\3\4", 4));
        cases.push_back({"bad segment", a, "zrw: Invalid archive type\n"});
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", 0).EC2().RawBlock("x").End();
        cases.push_back({"no end mark", a, "zrw: Cannot read archive\n"});
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\dir\\", 0).EC2().RawBlock("x").End().End();
        // Listing shows the name; only restoring it is refused.
        cases.push_back({"name without a file part", a, "zrw: Cannot read file: c:\\dir\\\n", false});
    }
    {
        ArchiveBuilder a;
        a.Header("", 1, 1).Entry("c:\\x", 0).EC2().RawBlock("x").End().Name("NEXT:DISK002");
        // nullptr stands for an error text that names the path of the next volume, bad.002, beside
        // the archive.
        cases.push_back({"missing volume", a, nullptr});
    }
    for (auto& c : cases) {
        c.bytes.Save(dir("in/bad.zrw"));
        for (const char* cmd : {"list", "extract"}) {
            std::string args = std::string(cmd) + " " + Q(dir("in/bad.zrw"));
            if (std::string(cmd) == "extract") args += " " + Q(dir("out"));
            Result r = Zrw(dir, args);
            const bool extract = std::string(cmd) == "extract";
            if (!extract && !c.listFails) {
                EXPECT_EQ(r.code, 0) << c.what << " " << cmd;
                continue;
            }
            EXPECT_EQ(r.code, 1) << c.what << " " << cmd;
            const std::string want = c.err ? c.err : "zrw: missing volume " + dir("in/bad.002") + "\n";
            EXPECT_EQ(r.err, want) << c.what << " " << cmd;
        }
        // After each case the scratch folder may hold only the input archive and the out folder,
        // so a failed command leaves no stray files elsewhere.
        for (const auto& n : Listing(dir("")))
            EXPECT_TRUE(n == "in" || n == "in/bad.zrw" || n == "out" || n.rfind("out/", 0) == 0) << c.what << ": " << n;
    }
    Result missing = Zrw(dir, "list " + Q(dir("nothing.zrw")));
    EXPECT_EQ(missing.code, 1);
    // An unknown command ends with exit code 2, which sets usage errors apart from archive errors
    // (1).
    EXPECT_EQ(Zrw(dir, "unpack x").code, 2) << "usage";
}
