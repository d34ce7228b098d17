/*
 * Checks `ContentDigest`, which takes bytes through repeated `add` calls and then gives a
 * fingerprint holding the byte count and a 64-bit digest. The fingerprint must not depend on how
 * the bytes were cut into pieces. It must change when any single byte changes or when a byte is
 * added or dropped. `fingerprint_of_file` must give the fingerprint of the file's bytes, or throw
 * a runtime_error naming the path.
 */
#include "support/content_digest.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/work_dir.hpp"

namespace {

using mde::ContentDigest;
using mde::ContentFingerprint;

// Feeds `bytes` in slices of `piece` bytes; the last slice is shorter when the size is not a
// multiple of it.
ContentFingerprint in_pieces(const std::string& bytes, std::size_t piece) {
    ContentDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        digest.add(std::string_view(bytes).substr(at, piece));
        digest.add("");  // an empty piece changes nothing
    }
    return digest.fingerprint();
}

// Bytes of every value, longer than a few stripes of the digest.
std::string sample(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        // Since 131 is odd, any 256 consecutive indices give each byte value once. Index 0 gives
        // 7, index 1 gives 138, and sample(200) has no repeated byte.
        bytes += static_cast<char>((i * 131 + 7) % 256);
    }
    return bytes;
}

TEST(ContentDigest, IsTheSameHoweverTheBytesAreCut) {
    const std::string bytes = sample(200);
    const ContentFingerprint whole = in_pieces(bytes, bytes.size());
    EXPECT_EQ(whole.size, bytes.size());
    // The sizes fall on each side of 8 and 32, and 199 leaves a one-byte tail, so slices end at
    // many different offsets.
    for (std::size_t piece : {1, 3, 7, 8, 31, 32, 33, 64, 199}) {
        EXPECT_EQ(in_pieces(bytes, piece), whole) << piece;
    }
}

// Every length from nothing to a few stripes: any one byte changed, the
// last one dropped or one more added gives another fingerprint.
TEST(ContentDigest, ChangesWithAnyByteChangedMissingOrAdded) {
    for (std::size_t size = 0; size <= 100; ++size) {
        const std::string bytes = sample(size);
        // Pieces of five bytes, so even the changed copies go through the split path.
        const ContentFingerprint original = in_pieces(bytes, 5);
        std::set<std::uint64_t> digests = {original.digest};
        for (std::size_t at = 0; at < size; ++at) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            const ContentFingerprint fingerprint = in_pieces(changed, 5);
            EXPECT_NE(fingerprint, original) << size << " " << at;
            digests.insert(fingerprint.digest);
        }
        // The original plus one digest per flipped byte: fewer than size + 1 would mean two
        // different inputs share a digest.
        EXPECT_EQ(digests.size(), size + 1) << "two changes alike at size " << size;
        // Only the digest is compared, because the size field alone would already tell a longer
        // input apart.
        EXPECT_NE(in_pieces(bytes + '\0', 5).digest, original.digest) << size;
        if (size > 0) {
            EXPECT_NE(in_pieces(bytes.substr(0, size - 1), 5).digest, original.digest) << size;
        }
    }
}

TEST(ContentDigest, OfAFileIsThatOfItsBytesOrNamesTheFile) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("bytes.bin");
    const std::string bytes = sample(3'000'000);  // more than one piece of the reading
    mde::testing::write_file(path, bytes);
    // Reading the file in any piece size must equal the in-memory fingerprint, since the first
    // test shows cuts do not matter.
    EXPECT_EQ(mde::fingerprint_of_file(path), in_pieces(bytes, 4096));
    try {
        mde::fingerprint_of_file(dir.file("gone.bin"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::runtime_error& e) {
        // The message must carry the file's name, so a caller can show which file failed.
        EXPECT_NE(std::string(e.what()).find("gone.bin"), std::string::npos) << e.what();
    }
}

}  // namespace
