// Mutation loops over every reader of this family: no byte string may crash or hang them.
#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "Mutate.h"
#include "base/TMemoryStream.h"
#include "records/uAttention.h"
#include "records/uFundSsgk.h"
#include "records/uSearchEngine.h"
#include "container/uZLibCompress.h"

namespace {

// Fixed offsets lay out a count of 2 at 34 and two codes with a name between them. The zero byte
// at 182 gives the seed its full length, so mutations start from a complete record area and not
// from a short buffer.
std::vector<uint8_t> AttentionSeed() {
    ByteBuilder b;
    b.at(34).i32(2).at(51).text(10, "000001").at(62).text(30, gbk::kJiJin).at(117).text(10, "500001").at(182).u8(0);
    return b.take();
}

// The seed comes from WriteFundBonusPayload rather than hand bytes. It holds two identical funds
// with two events each, so mutations reach the per-fund event counts as well as the fund count.
std::vector<uint8_t> BonusSeed() {
    TFundBonus bonus;
    TFundBonusInfoRec f;
    f.Code = "000001";
    f.Name = "基金";
    f.Events = {{20070630, 1, 0.05, 1.2}, {20071231, 2, 2.0, 0.9}};
    bonus.Funds = {f, f};
    return WriteFundBonusPayload(bonus);
}

// The built-in settings get a second word list with one non-ASCII word. The serialized seed then
// carries more than the defaults for mutations to damage.
std::vector<uint8_t> SettingsSeed() {
    TSearchEngineData d = BuiltInSearchEngine();
    d.Words.resize(2);
    d.Words[1].Words[3] = "基金";
    return WriteSearchEngineData(d);
}

// Each loop also uses what the reader left behind: names, a rewrite, or built URLs. State from a
// damaged parse is exercised too, not only the parse itself.
TEST(WatchedReadersMutation, NoInputCrashesAReader) {
    ForEachMutation({AttentionSeed()}, 3000, [](const std::vector<uint8_t>& d) {
        TAttentionFile f;
        ReadAttentionPayload(d, f);
        for (const auto& r : f.Records) (void)r.Name();
        (void)WriteAttentionPayload(f);
    });
    ForEachMutation({BonusSeed()}, 3000, [](const std::vector<uint8_t>& d) {
        TMemoryStream s(d);
        TFundBonus b;
        try {
            ReadFundBonus(s, b, true);
        } catch (const EF10DataError&) {
        }
    });
    // This call has no try block, so any exception from ReadFundSsgkBytes on a mutated status file
    // fails the test.
    ForEachMutation({WriteFundSsgkRecords({{"000001", 21, 1, 0}, {"500001", 10, 9, 3}})}, 2000,
                    [](const std::vector<uint8_t>& d) {
                        TFundSsgkData s;
                        ReadFundSsgkBytes(d, s);
                    });
    ForEachMutation({SettingsSeed()}, 1000, [](const std::vector<uint8_t>& d) {
        TMemoryStream s(d);
        TSearchEngineData rec;
        // Only EF10DataError is swallowed; any other exception escapes the lambda and fails the
        // test.
        try {
            ReadSearchEngineData(s, rec, true);
        } catch (const EF10DataError&) {
        }
        for (const auto& t : rec.Templates) (void)BuildSearchUrl(t, "基金 A&B");
    });
}

}  // namespace
