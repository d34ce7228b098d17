/*
 * Checks that DEFAULT_ENTRY holds exactly the keys of KEY_ORDER in the same order, and that
 * is_known_key matches keys exactly, with case and spaces counting.
 */
#include "database/song_entry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SongEntry, DefaultEntryHoldsExactlyTheKnownKeysInOrder) {
    const json::Object& entry = mde::DEFAULT_ENTRY();
    ASSERT_EQ(entry.size(), mde::KEY_ORDER.size());
    for (std::size_t i = 0; i < entry.size(); ++i) {
        EXPECT_EQ(entry[i].key(), mde::KEY_ORDER[i]);
    }
    // The same address on a second call shows that one shared entry is returned, not a new one per
    // call.
    EXPECT_EQ(&mde::DEFAULT_ENTRY(), &entry);
}

TEST(SongEntry, TellsKnownKeysFromForeignOnes) {
    struct Case {
        const char* key;
        bool known;
    };
    for (const Case& c :
         {Case{"song_id", true}, Case{"afp_data", true}, Case{"DPL_ident", true},
          Case{"Song_id", false}, Case{"song_id ", false}, Case{"", false}, Case{"memo", false}}) {
        EXPECT_EQ(mde::is_known_key(c.key), c.known) << c.key;
    }
}

}  // namespace
