/*
 * Checks mde::decode_shift_jis and mde::ShiftJisStream. One test pipes a python3 script and
 * compares all 256 single bytes and all 65536 two-byte inputs against Python's shift_jis codec
 * with errors ignored. Each result is compared as lowercase UTF-8 hex, one output line per input
 * in the same order. The other tests pin cases of the plain mapping and show that an undecodable
 * pair loses only its lead byte. The last test feeds the stream pairs that are split across
 * pieces.
 */
#include "bms/shift_jis.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace {

using namespace std::string_literals;

// python3's own shift_jis codec, with undecodable bytes ignored: the output as
// UTF-8 in hexadecimal, one line per input, for every single byte and then
// every pair in order.
constexpr const char* PYTHON_DECODING = R"(python3 -c "
def show(data): print(data.decode('shift_jis', errors='ignore').encode('utf-8').hex())
for byte in range(0x100): show(bytes([byte]))
for pair in range(0x10000): show(pair.to_bytes(2, 'big'))
")";

// Runs command and returns its standard output split into lines. A pipe that cannot be opened
// gives an empty vector, which the caller's count check then reports.
std::vector<std::string> output_lines(const char* command) {
    std::FILE* pipe = popen(command, "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string output;
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) {
        output.append(block, got);
    }
    pclose(pipe);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Renders bytes as two lowercase hex digits each, the form the script prints. The cast to unsigned
// char keeps bytes above 0x7F indexing DIGITS within 0..15.
std::string hex(const std::string& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

TEST(ShiftJis, DecodesEveryByteAndEveryPairAsPythonsShiftJisIgnoringErrors) {
#ifdef _WIN32
    GTEST_SKIP() << "python3 lives on the build machine; the native build compares the table";
#endif
    const std::vector<std::string> expected = output_lines(PYTHON_DECODING);
    // There must be 256 plus 65536 lines, one per input; if python3 is missing or fails, there are
    // fewer and comparing by index would mean nothing.
    ASSERT_EQ(expected.size(), 0x100u + 0x10000u) << "python3 did not answer";
    std::vector<std::string> inputs;
    inputs.reserve(expected.size());
    for (int byte = 0; byte < 0x100; ++byte) {
        inputs.push_back(std::string(1, static_cast<char>(byte)));
    }
    for (int pair = 0; pair < 0x10000; ++pair) {
        inputs.push_back({static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)});
    }
    int mismatches = 0;
    // Stops after 20 mismatches so that a broken table does not flood the output with thousands of
    // failures.
    for (std::size_t i = 0; i < inputs.size() && mismatches < 20; ++i) {
        const std::string decoded = hex(mde::decode_shift_jis(inputs[i]));
        if (decoded != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << "input " << hex(inputs[i]) << ": " << decoded << " instead of "
                          << expected[i];
        }
    }
}

TEST(ShiftJis, DecodesThePlainMappingWithoutVendorCharacters) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"\x81\x60", "\u301C"},  // wave dash, not the full-width tilde
        {"\x81\x7C", "\u2212"},
        {"\x81\x61", "\u2016"},
        {"\x81\x91\x81\x92\x81\xCA", "\u00A2\u00A3\u00AC"},
        {"\x81\x5F", "\uFF3C"},
        {"\x5C\x7E", "\\~"},
        {"\xA1\xDF", "\uFF61\uFF9F"},
        {"\x87\x40",
         "@"},  // a circled digit elsewhere: its lead byte is lost, its trail read afresh
        {"\x85\x81\x40", "\u3000"},
        {"A\x82", "A"},                      // a pair cut short by the end
        {"\xEF\xBB\xBF#", "\uFF7B\uFF7F#"},  // a UTF-8 byte-order mark is no mark here
        {"a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::decode_shift_jis(c.bytes), c.text) << hex(c.bytes);
    }
}

// The stream carries a lead byte over to the next piece, even across an empty piece. A lead byte
// still held when the pieces run out adds nothing, so "a" followed by a lead byte gives just "a".
TEST(ShiftJis, StreamDecodesAPairCutBetweenPieces) {
    const struct {
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {{"\x81", "\x60"}, "\u301C"},
        {{"\x82", "", "\xA0"}, "\u3042"},
        {{"\x87", "\x40"}, "@"},
        {{"a\x81"}, "a"},
    };
    for (const auto& c : cases) {
        mde::ShiftJisStream stream;
        std::string text;
        for (const std::string& piece : c.pieces) {
            stream.decode(piece, text);
        }
        EXPECT_EQ(text, c.text) << hex(c.pieces.front());
    }
}

}  // namespace
