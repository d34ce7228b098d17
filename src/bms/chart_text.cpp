/*
 * Holds back the first bytes of a chart until they show whether it opens with a UTF-8 or UTF-16
 * byte-order mark. Every later piece then goes to the one decoder chosen, and Shift_JIS is chosen
 * when no mark is found. Once chosen, the encoding never changes.
 */
#include "bms/chart_text.hpp"

#include <array>

namespace mde {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr std::array<std::string_view, 3> kMarks = {kUtf8Mark, kUtf16LittleMark, kUtf16BigMark};

}  // namespace

void ChartTextStream::decode(std::string_view bytes, std::string& out) {
    if (encoding_ != Encoding::Unknown) {
        decode_known(bytes, out);
        return;
    }
    // Pieces gather in start_ while a mark is still possible: a first piece of the single byte EF
    // waits, and only a later piece decides.
    start_ += bytes;
    decide(false, out);
}

void ChartTextStream::finish(std::string& out) {
    if (encoding_ == Encoding::Unknown) {
        decide(true, out);
    }
}

void ChartTextStream::decide(bool at_end, std::string& out) {
    std::string_view start = start_;
    for (const std::string_view mark : kMarks) {
        if (start.starts_with(mark)) {
            if (mark == kUtf8Mark) {
                encoding_ = Encoding::Utf8;
            } else {
                encoding_ = Encoding::Utf16;
                utf16_ = Utf16Stream(mark == kUtf16BigMark);
            }
            start.remove_prefix(mark.size());
            decode_known(start, out);
            start_.clear();
            return;
        }
        // The start of a mark whose rest may come with the next piece.
        if (!at_end && mark.starts_with(start)) {
            return;
        }
    }
    // Reached with no mark found. At the end of the file, even a lone EF or FF byte is decoded as
    // Shift_JIS.
    encoding_ = Encoding::ShiftJis;
    decode_known(start, out);
    start_.clear();
}

void ChartTextStream::decode_known(std::string_view bytes, std::string& out) {
    switch (encoding_) {
        case Encoding::Utf8:
            utf8_.decode(bytes, out);
            break;
        case Encoding::Utf16:
            utf16_.decode(bytes, out);
            break;
        default:
            shift_jis_.decode(bytes, out);
            break;
    }
}

std::string decode_chart_text(std::string_view bytes) {
    std::string text;
    ChartTextStream stream;
    stream.decode(bytes, text);
    stream.finish(text);
    return text;
}

}  // namespace mde
