#include "support/temporary_file.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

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

// The machine and process in "<prefix><machine>.<process>-<n>.tmp" ("" for
// the machine of a name without one, as earlier versions wrote), or nothing
// for another name.
struct Owner {
    std::string machine;
    std::uint64_t process = 0;
};

bool all_digits(std::string_view digits) {
    return !digits.empty() && digits.size() <= 19 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Owner> owner_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size());
    Owner owner;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        owner.machine = std::string(name.substr(0, dot));
        name.remove_prefix(dot + 1);
        if (owner.machine.empty()) {
            return std::nullopt;
        }
    }
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !all_digits(name.substr(0, dash)) ||
        !all_digits(name.substr(dash + 1))) {
        return std::nullopt;
    }
    for (char c : name.substr(0, dash)) {
        owner.process = owner.process * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return owner;
}

// A file of this machine is left over once its process is gone. Another
// machine's (one sharing the folder, or a container with processes of its
// own) cannot be asked: only a day's age tells that its save has long ended.
bool is_leftover(const Owner& owner, const fs::path& file, const std::string& this_machine) {
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    if (!error && fs::file_time_type::clock::now() - written > std::chrono::hours(24)) {
        return true;
    }
    if (owner.machine != this_machine) {
        return false;
    }
    if (owner.process == process_id()) {
        return live_temporaries.load() == 0;
    }
    return !process_runs(owner.process);
}

}  // namespace

std::string temporary_file_machine() {
    // Asked afresh each time: a process forked into a new namespace is
    // another machine's.
    std::string name = host_name();
    if (name.empty()) {
        name = "unknown";
    }
    const std::string space = process_namespace();
    if (!space.empty()) {
        name += '_';
        name += space;
    }
    // A dot would end the machine's part of the name.
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        c = plain ? c : '_';
    }
    return name;
}

std::string temporary_file_name(std::string_view file_name, std::string_view machine,
                                std::uint64_t process, unsigned n) {
    // Appended in pieces: GCC 12 takes "." + a temporary for an overlapping copy.
    std::string name = ".";
    name += file_name;
    name += '.';
    name += machine;
    name += '.';
    name += std::to_string(process);
    name += '-';
    name += std::to_string(n);
    name += kSuffix;
    return name;
}

// ".music_data.json.<machine>.<process>-<n>.tmp": hidden where a leading dot
// hides, and never the name of a backup.
fs::path temporary_name(const fs::path& named_after) {
    static std::atomic<unsigned> counter{0};
    fs::path name = named_after;
    name.replace_filename(path_from_utf8(temporary_file_name(
        path_to_utf8(named_after.filename()), temporary_file_machine(), process_id(), counter++)));
    return name;
}

void count_live_temporaries(int change) {
    live_temporaries += change;
}

void remove_leftover_temporaries(const fs::path& named_after) noexcept {
    try {
        const std::string prefix = name_prefix(named_after);
        const std::string this_machine = temporary_file_machine();
        const fs::path directory =
            named_after.has_parent_path() ? named_after.parent_path() : fs::path(".");
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::optional<Owner> owner =
                owner_of(path_to_utf8(it->path().filename()), prefix);
            std::error_code ignored;
            if (owner && it->symlink_status(ignored).type() == fs::file_type::regular &&
                is_leftover(*owner, it->path(), this_machine)) {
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
