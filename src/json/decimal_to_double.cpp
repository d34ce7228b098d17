#include "json/decimal_to_double.hpp"

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#define JSON_STRTOD_FALLBACK 1
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#if __has_include(<xlocale.h>)
#include <xlocale.h>  // strtod_l, where the C library keeps it apart
#endif
#endif

namespace json {

#ifdef JSON_STRTOD_FALLBACK

namespace {

// The C locale, where the decimal point is "." whatever the user's locale is.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

std::from_chars_result decimal_to_double(const char* first, const char* last, double& value) {
    const std::string text(first, last);  // strtod_l reads up to a terminating zero
    char* end = nullptr;
    errno = 0;
    const double result = strtod_l(text.c_str(), &end, c_locale());
    const char* const stop = first + (end - text.c_str());
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // ERANGE also comes with a subnormal result, which from_chars gives as is.
    if (errno == ERANGE && (result == 0.0 || std::isinf(result))) {
        return {stop, std::errc::result_out_of_range};
    }
    value = result;
    return {stop, std::errc()};
}

#else

std::from_chars_result decimal_to_double(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#endif

}  // namespace json
