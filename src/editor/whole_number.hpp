// A signed whole number of any size, as song ids are compared, sorted and
// counted up: ids in a database may be longer than any machine integer.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace mde::editor {

// Canonical: a value that fits in 64 bits is held as one, any other as its
// sign and its decimal digits without leading zeros, so equal numbers have
// equal representations and -0 is 0.
class WholeNumber {
  public:
    constexpr WholeNumber() noexcept = default;
    constexpr explicit WholeNumber(std::int64_t value) noexcept : small_(value) {}

    // From a sign and ASCII decimal digits (leading zeros allowed). Throws
    // std::invalid_argument when `digits` is empty or holds anything else.
    static WholeNumber from_digits(bool negative, std::string_view digits);

    bool is_negative() const noexcept { return big_ ? negative_ : small_ < 0; }
    bool fits_int64() const noexcept { return !big_; }
    // Only meaningful when fits_int64().
    std::int64_t as_int64() const noexcept { return small_; }

    // Decimal digits, with a leading "-" when negative.
    std::string text() const;
    WholeNumber plus_one() const;

    friend std::strong_ordering operator<=>(const WholeNumber& a, const WholeNumber& b) noexcept {
        if (!a.big_ && !b.big_) {
            return a.small_ <=> b.small_;
        }
        return compare_big(a, b);
    }
    friend bool operator==(const WholeNumber& a, const WholeNumber& b) noexcept {
        if (!a.big_ && !b.big_) {
            return a.small_ == b.small_;
        }
        return a.big_ == b.big_ && a.negative_ == b.negative_ && a.magnitude_ == b.magnitude_;
    }

  private:
    static std::strong_ordering compare_big(const WholeNumber& a, const WholeNumber& b) noexcept;

    std::int64_t small_ = 0;
    bool big_ = false;
    bool negative_ = false;  // of a big number
    std::string magnitude_;  // of a big number: digits, the first not '0'
};

}  // namespace mde::editor
