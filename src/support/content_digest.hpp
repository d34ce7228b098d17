// A fingerprint of bytes that come in pieces: how many there were and a
// 64-bit digest of them, the same however the bytes were cut into pieces.
// Any changed, missing or added byte changes it (all but surely: the digest
// is made to catch damage, not a forger). Made at several bytes a cycle, so
// a file just written can be read back and compared at about the speed of
// reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mde {

struct ContentFingerprint {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;

    friend bool operator==(const ContentFingerprint&, const ContentFingerprint&) = default;
};

class ContentDigest {
  public:
    ContentDigest() noexcept;

    void add(std::string_view bytes) noexcept;
    // The fingerprint of everything added so far; more may be added after.
    ContentFingerprint fingerprint() const noexcept;

  private:
    static constexpr std::size_t kStripe = 32;  // four lanes of eight bytes
    void add_stripe(const char* stripe) noexcept;

    std::uint64_t lanes_[4];
    std::uint64_t size_ = 0;
    char pending_[kStripe] = {};  // the bytes of a stripe not yet whole
    std::size_t pending_size_ = 0;
};

// The fingerprint of a file's content. Throws std::runtime_error with the OS
// message and the path when it cannot be read.
ContentFingerprint fingerprint_of_file(const std::string& utf8_path);

}  // namespace mde
