// Fuzz target: the chart decoders (Shift_JIS, and UTF-8 or UTF-16 after a
// byte-order mark) with the BMS header reader.
//
// The bytes are decoded whole and in two pieces cut where the first byte
// says, as Shift_JIS and as a chart that tells its encoding by its first bytes
// (and once more behind each of the three marks); each way must give the same
// well-formed UTF-8 whole and in pieces. Then they are read as a
// chart file: every value found must be non-empty, free of line ends and of
// white space at either end, and well-formed UTF-8, and the read must succeed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "bms/bms_header.hpp"
#include "bms/chart_text.hpp"
#include "bms/shift_jis.hpp"
#include "support/utf8.hpp"

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "shift_jis_bms: %s\n", what);
        std::abort();
    }
}

// The white space a chart's values are trimmed of, as UTF-8 at either end.
bool trimmed(std::string_view text) {
    const auto blank_byte = [](unsigned char c) {
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F) || c == 0x20;
    };
    constexpr std::string_view ideographic_space = "\u3000";
    return !text.empty() && !blank_byte(static_cast<unsigned char>(text.front())) &&
           !blank_byte(static_cast<unsigned char>(text.back())) &&
           !text.starts_with(ideographic_space) && !text.ends_with(ideographic_space);
}

void check_value(const std::optional<std::string>& value) {
    if (!value) {
        return;
    }
    require(trimmed(*value), "a value is empty or not trimmed");
    require(value->find_first_of("\r\n") == std::string::npos, "a value holds a line end");
    require(mde::is_utf8(*value), "a value is not UTF-8");
}

std::string chart_path() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / "mde_fuzz_chart.bms").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string whole = mde::decode_shift_jis(bytes);
    require(mde::is_utf8(whole), "decoding gave no UTF-8");
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    mde::ShiftJisStream stream;
    std::string pieces;
    stream.decode(bytes.substr(0, cut), pieces);
    stream.decode(bytes.substr(cut), pieces);
    require(pieces == whole, "decoding in pieces differs from decoding whole");

    for (const std::string_view mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        const std::string chart = std::string(mark) + std::string(bytes);
        const std::string text = mde::decode_chart_text(chart);
        require(mde::is_utf8(text), "a chart's text is no UTF-8");
        const std::size_t chart_cut = cut + mark.size() / 2;
        mde::ChartTextStream chart_stream;
        std::string chart_pieces;
        chart_stream.decode(std::string_view(chart).substr(0, chart_cut), chart_pieces);
        chart_stream.decode(std::string_view(chart).substr(chart_cut), chart_pieces);
        chart_stream.finish(chart_pieces);
        require(chart_pieces == text, "a chart decoded in pieces differs from decoding whole");
    }

    {
        std::ofstream file(chart_path(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const mde::BmsHeader header = mde::parse_bms_header(chart_path());
    require(header.read_ok, "a chart that is a regular file failed to read");
    check_value(header.title);
    check_value(header.genre);
    check_value(header.artist);
    return 0;
}
