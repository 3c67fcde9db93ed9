// Deterministic mutation of archive bytes in place of a fuzzer: every prefix and thousands of
// mutated copies of a few seed archives are restored and listed. None may crash, hang, leave a
// temporary file or write anything outside the target folder.
#include <gtest/gtest.h>

#include "ArchiveTestUtil.h"
#include "Mutate.h"
#include "base/TMemoryStream.h"
#include "uBackupFile.h"
#include "uLzrw1kh.h"

using namespace archtest;

namespace {
std::vector<Bytes> Seeds(const ScratchDir& dir) {
    std::vector<Bytes> seeds;
    // Written by our own writer: file list, a compressed piece, a stored piece, an empty file.
    WriteFile(dir("seed/a.txt"), Text(600));
    WriteFile(dir("seed/b.bin"), Random(300, 21));
    WriteFile(dir("seed/c"), "");
    TMemoryStream out;
    TBackupFile b;
    b.SaveFileID = true;
    b.BackupStream = &out;
    // ADD_FAILURE is used rather than an ASSERT macro because gtest's fatal assertions only work
    // in functions returning void, and this one returns the seeds.
    if (!b.Backup({dir("seed/*")}, ":STREAM")) ADD_FAILURE() << "seed backup";
    // Backup was given BackupStream and the ":STREAM" name, so the seed archive is taken from the
    // memory stream's bytes.
    seeds.push_back(out.Bytes());
    // Old kind with every item type, and Windows names with folders.
    std::vector<LzItem> items = {{LzItem::Literal, 'a', 0, 0}, {LzItem::Literal, 'b', 0, 0},
                                 {LzItem::Copy, 0, 2, 5},      {LzItem::Run, '#', 0, 30}};
    // The four items above plus these 14 literals make 18 items, more than one control word's 16,
    // so each LzBlock carries a second control word.
    for (int i = 0; i < 14; ++i) items.push_back({LzItem::Literal, uint8_t('0' + i), 0, 0});
    ArchiveBuilder ecs;
    ecs.Header("t", 100, 2)
        .Entry("c:\\acc\\sub\\x.dat", 0x50B1528Fu).ECS({LzBlock(items, true), LzStored("raw")})
        .Entry("..\\y.dat", 0x50B1528Fu).ECS({LzBlock(items)})
        .End();
    seeds.push_back(ecs.bytes());
    ArchiveBuilder ec2;
    ec2.Header("", 20, 1).Entry("c:\\d\\e\\f.txt", 0x50B1528Fu).EC2().ZBlock(Text(40)).RawBlock("tail").End()
        .Name("NEXT:DISK002").EC2().RawBlock("more").End().End();
    seeds.push_back(ec2.bytes());
    return seeds;
}
}

TEST(BackupMutation, RestoreAndListNeverEscapeOrCrash) {
    ScratchDir dir;
    const std::vector<Bytes> seeds = Seeds(dir);
    // With the seed files gone, the only entry left under the scratch root should be the target
    // folder, which the check after each run relies on.
    fs::remove_all(dir("seed"));
    const std::string target = dir("target");
    int runs = 0, refused = 0;
    ForEachMutation(seeds, 4000, [&](const Bytes& bytes) {
        TMemoryStream in(bytes);
        TBackupFile r;
        r.RestoreStream = &in;
        // Parity and remainder by 5 change together, and 2 and 5 share no factor, so every ten
        // consecutive runs meet each pairing of full-path flag and mode value 0 to 4 once.
        r.RestoreFullPath = (runs % 2) == 1;
        r.RestoreMode = TRestoreMode(runs % 5);
        // Reported errors are ignored; only an EBackupError thrown out of Restore counts as a
        // refusal.
        r.OnError = [](TBackupFile*, int32_t, const std::string&) {};
        try {
            r.Restore(":STREAM", target);
        } catch (const EBackupError&) {
            ++refused;
        }
        // A fresh stream over the same bytes, because the restore has already moved through the
        // first one.
        TMemoryStream again(bytes);
        TBackupFile l;
        l.RestoreStream = &again;
        l.OnError = r.OnError;
        std::vector<TBackupEntry> entries;
        try {
            l.List(":STREAM", entries);
        } catch (const EBackupError&) {
        }
        ++runs;
        std::error_code ec;
        // The error_code form of the iterator ends the loop instead of throwing if the root cannot
        // be read; any name other than target means a restore wrote outside it.
        for (fs::directory_iterator it(dir(""), ec), end; !ec && it != end; it.increment(ec))
            ASSERT_EQ(it->path().filename().string(), "target") << "escaped the target folder on run " << runs;
        for (const auto& n : Listing(target))
            ASSERT_EQ(n.find(".tmp"), std::string::npos) << "temporary left on run " << runs;
        // Clearing the target every 200 runs keeps it from growing; this run's checks have already
        // been made.
        if (runs % 200 == 0) fs::remove_all(target);
    });
    EXPECT_GT(refused, 0);
    // Passes only if ForEachMutation calls back more often than the 4000 passed in.
    EXPECT_GT(runs, 4000);
}

TEST(BackupMutation, LzrwDecoderOnMutatedBlocks) {
    std::vector<LzItem> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back({LzItem::Literal, uint8_t(i * 7), 0, 0});
        // Each copy follows at least five literals and its offset 1 + i % 4 is at most 4, so it
        // reaches only into output already made; lengths run 3 to 18.
        if (i % 5 == 4) items.push_back({LzItem::Copy, 0, 1 + i % 4, 3 + i % 16});
        // Runs follow every ninth literal: i = 8 gives 16 + 400 = 416 bytes, i = 35 gives 1766.
        if (i % 9 == 8) items.push_back({LzItem::Run, uint8_t(i), 0, 16 + i * 50});
    }
    std::string block = LzBlock(items, true);
    std::string encoded = LzEncode(Text(3000));
    std::vector<Bytes> seeds = {Bytes(block.begin(), block.end()), Bytes(encoded.begin(), encoded.end())};
    ForEachMutation(seeds, 20000, [](const Bytes& b) {
        std::vector<uint8_t> out;
        if (Lzrw1khDecompress(b.data(), b.size(), out)) {
            // Any mutated block the decoder accepts must still fit in Lzrw1khMaxBlock; refused
            // blocks are not checked further.
            ASSERT_LE(out.size(), Lzrw1khMaxBlock);
        }
    });
}
