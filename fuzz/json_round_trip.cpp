// Fuzz target: the JSON reader, with the writer as a round trip.
//
// Any bytes are either refused with a ParseError or read as a value; read from
// a file in pieces of any size they give the same value or the same error,
// and the check that builds nothing (the save's read-back) the same error.
// Every value read back, at indentation 4 and 0, as the same value (a lone
// surrogate as its escape), and its text is written again byte for byte. Any
// other outcome, an unexpected exception included, ends the run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "json/line_chunks.hpp"
#include "json/parser.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "json_round_trip: %s\n", what);
        std::abort();
    }
}

struct Outcome {
    std::optional<json::Value> value;
    std::string error;
};

template <typename Read>
Outcome outcome_of(Read&& read) {
    try {
        return {read(), {}};
    } catch (const json::ParseError& e) {
        return {std::nullopt, e.what()};
    }
}

// The scratch file of this process, in memory where the system offers a
// folder there. It is removed after every input, as the fuzzer may end the
// process without running exit handlers.
const std::string& scratch_path() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string folder = dir != nullptr ? dir : "/tmp";
        if (dir == nullptr && std::ifstream("/dev/shm/.").good()) {
            folder = "/dev/shm";
        }
        // The clock as well as the process: under wine, two programs of two
        // prefixes can share a process number and this folder.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return folder + "/mde_fuzz_json_" + std::to_string(getpid()) + "_" +
               std::to_string(now) + ".json";
    }();
    return path;
}

Outcome read_in_pieces(std::string_view text, std::size_t piece_size) {
    std::ofstream(scratch_path(), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    Outcome outcome = outcome_of([&] {
        json::LineChunkFile source(scratch_path(), piece_size);
        return json::Parser(source).parse_document();
    });
    std::remove(scratch_path().c_str());
    return outcome;
}

void check_round_trip(const json::Value& value) {
    for (int indent : {4, 0}) {
        const std::string text = json::to_text(value, indent);
        const Outcome again = outcome_of([&] { return json::parse(text); });
        require(again.value.has_value(), "written text does not read back");
        require(*again.value == value, "written text reads back as another value");
        require(json::to_text(*again.value, indent) == text, "second write differs");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome whole = outcome_of([&] { return json::parse(text); });

    // The check that builds nothing gives the reader's answer.
    std::string checked;
    try {
        json::check(text);
    } catch (const json::ParseError& e) {
        checked = e.what();
    }
    require(checked == whole.error, "the check answers otherwise than the reader");

    // The piece size comes from the input, so that the fuzzer explores it.
    const std::size_t piece_size = size == 0 ? 1 : 1 + data[0] % 64;
    const Outcome in_pieces = read_in_pieces(text, piece_size);
    require(in_pieces.error == whole.error, "pieces give another error");
    require(in_pieces.value == whole.value, "pieces give another value");
    if (whole.value) {
        check_round_trip(*whole.value);
    }
    return 0;
}
