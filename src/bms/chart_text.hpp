// The text of a chart file. Charts are written in Shift_JIS; a file that
// begins with a byte-order mark was saved as UTF-8 (EF BB BF) or UTF-16
// (FF FE little-endian, FE FF big-endian) and is read as that, without the mark.
#pragma once

#include <string>
#include <string_view>

#include "bms/shift_jis.hpp"
#include "bms/unicode_streams.hpp"

namespace mde {

// Decodes a chart's bytes that arrive in pieces, from the first byte of the
// file on, into UTF-8. Never fails: what is no character is dropped.
class ChartTextStream {
  public:
    // Appends the text of `bytes` to `out`. The first bytes of the file wait
    // until they tell whether they are a mark.
    void decode(std::string_view bytes, std::string& out);

    // At the end of the file: decodes the first bytes when the file was too
    // short to tell.
    void finish(std::string& out);

  private:
    enum class Encoding { Unknown, ShiftJis, Utf8, Utf16 };

    // Decides once the start is known, and decodes what waited.
    void decide(bool at_end, std::string& out);
    void decode_known(std::string_view bytes, std::string& out);

    Encoding encoding_ = Encoding::Unknown;
    std::string start_;
    ShiftJisStream shift_jis_;
    Utf8Stream utf8_;
    Utf16Stream utf16_{false};
};

// The text of a whole chart file's bytes.
std::string decode_chart_text(std::string_view bytes);

}  // namespace mde
