#include "editor/whole_number.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace mde::editor {

namespace {

constexpr std::uint64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// The decimal digits of 2^63, the magnitude just beyond the largest int64.
constexpr std::string_view kTwoToThe63 = "9223372036854775808";

// `digits` (no leading zeros) plus one, or minus one when `down`; the
// magnitude is never zero when counting down.
std::string step(std::string digits, bool down) {
    const char wraps = down ? '0' : '9';
    const char wrapped = down ? '9' : '0';
    auto it = digits.rbegin();
    for (; it != digits.rend() && *it == wraps; ++it) {
        *it = wrapped;
    }
    if (it == digits.rend()) {
        digits.insert(digits.begin(), '1');  // only when counting up past 9...9
    } else {
        *it = static_cast<char>(*it + (down ? -1 : 1));
    }
    return digits;
}

}  // namespace

WholeNumber WholeNumber::from_digits(bool negative, std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::invalid_argument("not decimal digits: '" + std::string(digits) + "'");
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Up to 19 digits fit an unsigned 64-bit number; the int64 range is then a comparison.
    if (digits.size() <= kTwoToThe63.size()) {
        std::uint64_t magnitude = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        if (magnitude <= kInt64Max) {
            const auto value = static_cast<std::int64_t>(magnitude);
            return WholeNumber(negative ? -value : value);
        }
        if (negative && magnitude == kInt64Max + 1) {
            return WholeNumber(std::numeric_limits<std::int64_t>::min());
        }
    }
    WholeNumber big;
    big.big_ = true;
    big.negative_ = negative;
    big.magnitude_ = digits;
    return big;
}

std::string WholeNumber::text() const {
    if (!big_) {
        return std::to_string(small_);
    }
    return negative_ ? "-" + magnitude_ : magnitude_;
}

WholeNumber WholeNumber::plus_one() const {
    if (!big_) {
        if (small_ != std::numeric_limits<std::int64_t>::max()) {
            return WholeNumber(small_ + 1);
        }
        return from_digits(false, kTwoToThe63);
    }
    // A big negative number is at most -(2^63 + 1): one more can only come
    // back into the int64 range, which from_digits() sees to.
    return from_digits(negative_, step(magnitude_, negative_));
}

std::strong_ordering WholeNumber::compare_big(const WholeNumber& a, const WholeNumber& b) noexcept {
    if (a.is_negative() != b.is_negative()) {
        return a.is_negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Same sign: the larger magnitude is the larger number, or the smaller
    // one when both are negative. A big magnitude exceeds every small one.
    const WholeNumber& x = a.is_negative() ? b : a;
    const WholeNumber& y = a.is_negative() ? a : b;
    if (x.big_ != y.big_) {
        return x.big_ ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    if (x.magnitude_.size() != y.magnitude_.size()) {
        return x.magnitude_.size() <=> y.magnitude_.size();
    }
    return x.magnitude_.compare(y.magnitude_) <=> 0;
}

}  // namespace mde::editor
