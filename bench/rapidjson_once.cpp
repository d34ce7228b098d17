// The peer that compare.py measures beside read_json and write_json: RapidJSON
// reads the database into its DOM, then writes it with its PrettyWriter
// (indent 4) twice, once only written and once put on disk with fsync as
// write_json does. Prints "name value" lines like read_write_once:
//
//   rapidjson_once INPUT OUTPUT
//
// RapidJSON keeps neither whole numbers beyond 64 bits nor the member order
// rules of the editor; it is the speed to beat, not a reader for the editor.
#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "peak_memory.hpp"

namespace {

constexpr unsigned kReadFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseNanAndInfFlag;

std::string read_file(const char* path) {
    std::string text(std::filesystem::file_size(path), '\0');
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr || std::fread(text.data(), 1, text.size(), file) != text.size()) {
        std::perror(path);
        std::exit(1);
    }
    std::fclose(file);
    return text;
}

void write_file(const rapidjson::Document& document, const char* path, bool sync) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        std::exit(1);
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    rapidjson::FileWriteStream stream(file, buffer.data(), buffer.size());
    // The default flags: Debian's RapidJSON 1.1 builds no PrettyWriter with others.
    rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
    writer.SetIndent(' ', 4);
    document.Accept(writer);
    stream.Flush();
    std::fflush(file);
    if (sync) {
        fsync(fileno(file));
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rapidjson_once INPUT OUTPUT\n");
        return 2;
    }
    rapidjson::Document document;
    const bench::Seconds read = bench::seconds_of([&] {
        const std::string text = read_file(argv[1]);
        document.Parse<kReadFlags>(text.data(), text.size());
    });
    if (document.HasParseError()) {
        std::fprintf(stderr, "rapidjson_once: parse error %d at %zu\n",
                     static_cast<int>(document.GetParseError()), document.GetErrorOffset());
        return 1;
    }
    const long long read_peak = bench::peak_resident_bytes();
    const bench::Seconds write = bench::seconds_of([&] { write_file(document, argv[2], false); });
    const bench::Seconds synced = bench::seconds_of([&] { write_file(document, argv[2], true); });
    std::printf("songs %u\n", document["data"].Size());
    std::printf("read_seconds %.6f\n", read.wall);
    std::printf("read_cpu_seconds %.6f\n", read.cpu);
    std::printf("peak_rss_after_read_bytes %lld\n", read_peak);
    std::printf("write_nosync_seconds %.6f\n", write.wall);
    std::printf("write_nosync_cpu_seconds %.6f\n", write.cpu);
    std::printf("write_seconds %.6f\n", synced.wall);
    std::printf("write_cpu_seconds %.6f\n", synced.cpu);
    std::printf("peak_rss_bytes %lld\n", bench::peak_resident_bytes());
    return 0;
}
