#include "support/temporary_file.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/temporary_name.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".tmp";

// Temporary files of this process that exist now. While there are none, a
// file that carries this process's id is a leftover of an earlier process
// that had the same id.
std::atomic<int> live_temporaries{0};

std::string name_prefix(const fs::path& named_after) {
    // Appended in pieces: GCC 12 takes "." + a temporary for an overlapping copy.
    std::string prefix = ".";
    prefix += path_to_utf8(named_after.filename());
    prefix += '.';
    return prefix;
}

// The process id in "<prefix><process>-<n>.tmp", or nothing for another name.
std::optional<std::uint64_t> owner_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    const auto all_digits = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 19 &&
               std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !all_digits(name.substr(0, dash)) ||
        !all_digits(name.substr(dash + 1))) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (char c : name.substr(0, dash)) {
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return id;
}

bool is_leftover(std::uint64_t owner) {
    if (owner == process_id()) {
        return live_temporaries.load() == 0;
    }
    return !process_runs(owner);
}

}  // namespace

// ".music_data.json.<process>-<n>.tmp": hidden where a leading dot hides, and
// never the name of a backup.
fs::path temporary_name(const fs::path& named_after) {
    static std::atomic<unsigned> counter{0};
    std::string file_name = name_prefix(named_after);
    file_name += std::to_string(process_id());
    file_name += '-';
    file_name += std::to_string(counter++);
    file_name += kSuffix;
    fs::path name = named_after;
    name.replace_filename(path_from_utf8(file_name));
    return name;
}

void count_live_temporaries(int change) {
    live_temporaries += change;
}

void remove_leftover_temporaries(const fs::path& named_after) noexcept {
    try {
        const std::string prefix = name_prefix(named_after);
        const fs::path directory =
            named_after.has_parent_path() ? named_after.parent_path() : fs::path(".");
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::optional<std::uint64_t> owner =
                owner_of(path_to_utf8(it->path().filename()), prefix);
            std::error_code ignored;
            if (owner && is_leftover(*owner) &&
                it->symlink_status(ignored).type() == fs::file_type::regular) {
                fs::remove(it->path(), ignored);
            }
        }
    } catch (...) {
        // Out of memory while looking: the leftovers wait for the next save.
    }
}

void TemporaryFile::fail(std::string_view what, const std::error_code& error) const {
    throw FileError(std::string(what) + ": " + reported_path_ + ": " + error_text(error), error);
}

}  // namespace mde
