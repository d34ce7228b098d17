// Four independent lanes of multiply and rotate over eight-byte words, so the
// processor works on all four at once; the lanes and the bytes left over are
// folded together and mixed at the end.
#include "support/content_digest.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "support/files.hpp"

namespace mde {

namespace {

// Multipliers and offsets shared by the lane step, the folding and the final mix; every sum and
// product wraps modulo 2^64.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5;

// Callers pass only counts from 1 to 63, since a count of 0 would shift right by 64, which C++
// leaves undefined.
constexpr std::uint64_t rotate_left(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

// Reads eight bytes at any alignment, in the machine's own byte order.
std::uint64_t word_at(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t mixed_in(std::uint64_t lane, std::uint64_t word) {
    return rotate_left(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t folded(std::uint64_t digest, std::uint64_t lane) {
    return (digest ^ mixed_in(0, lane)) * kPrime1 + kPrime4;
}

}  // namespace

// 0 - kPrime1 wraps to 2^64 - kPrime1, so the four lanes start at different values.
ContentDigest::ContentDigest() noexcept : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void ContentDigest::add_stripe(const char* stripe) noexcept {
    for (std::size_t lane = 0; lane < 4; ++lane) {
        lanes_[lane] = mixed_in(lanes_[lane], word_at(stripe + 8 * lane));
    }
}

// Topping up the pending stripe first keeps stripe boundaries at multiples of 32 across the whole
// stream, so how the bytes were cut never matters. With 20 pending and 50 added, 12 close that
// stripe, one whole stripe of 32 follows, and 6 stay pending.
void ContentDigest::add(std::string_view bytes) noexcept {
    size_ += bytes.size();
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (pending_size_ > 0) {
        const std::size_t taken = std::min<std::size_t>(kStripe - pending_size_, end - at);
        std::memcpy(pending_ + pending_size_, at, taken);
        pending_size_ += taken;
        at += taken;
        if (pending_size_ < kStripe) {
            return;
        }
        add_stripe(pending_);
        pending_size_ = 0;
    }
    for (; end - at >= static_cast<std::ptrdiff_t>(kStripe); at += kStripe) {
        add_stripe(at);
    }
    std::memcpy(pending_, at, end - at);
    pending_size_ = end - at;
}

// Works on a local copy, so the lanes and pending bytes stay as they were and adding may go on.
ContentFingerprint ContentDigest::fingerprint() const noexcept {
    std::uint64_t digest = rotate_left(lanes_[0], 1) + rotate_left(lanes_[1], 7) +
                           rotate_left(lanes_[2], 12) + rotate_left(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) {
        digest = folded(digest, lane);
    }
    // The total size goes in, then the tail. With 13 pending, that is one eight-byte word and then
    // five single bytes.
    digest += size_;
    std::size_t at = 0;
    for (; at + 8 <= pending_size_; at += 8) {
        digest ^= mixed_in(0, word_at(pending_ + at));
        digest = rotate_left(digest, 27) * kPrime1 + kPrime4;
    }
    for (; at < pending_size_; ++at) {
        digest ^= static_cast<unsigned char>(pending_[at]) * kPrime5;
        digest = rotate_left(digest, 11) * kPrime1;
    }
    // These shifts and multiplies spread each input bit over the whole result.
    digest ^= digest >> 33;
    digest *= kPrime2;
    digest ^= digest >> 29;
    digest *= kPrime3;
    digest ^= digest >> 32;
    return {size_, digest};
}

ContentFingerprint fingerprint_of_file(const std::string& utf8_path) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const FilePtr file = open_for_reading(utf8_path);
    std::vector<char> buffer(kPiece);
    ContentDigest digest;
    // Reads 1 MiB pieces until read_some gives 0.
    while (const std::size_t got = read_some(file.get(), buffer.data(), buffer.size(), utf8_path)) {
        digest.add(std::string_view(buffer.data(), got));
    }
    return digest.fingerprint();
}

}  // namespace mde
