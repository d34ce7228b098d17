// Writing the database file: {"data_ver": ..., "data": [...]}, every entry's
// known keys first in KEY_ORDER and its other members behind them, four
// spaces a level. The text streams into a file that replaces the database
// only once it is complete, or, where the database must be written in place,
// over it behind a mark that keeps it from reading as a database until the
// write is whole.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/database_file.hpp"
#include "database/interrupted_save.hpp"
#include "database/song_entry.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

constexpr int kIndent = 4;

// The entries lie scattered over the heap and a database outgrows every
// cache, so the write asks for the entries a few steps ahead: the object of
// entry i + 8, and the members of entry i + 4, whose object was asked for
// four steps before.
void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

void prefetch_ahead(const json::Array& entries, std::size_t i) {
    constexpr std::size_t kLine = 64;
    if (i + 8 < entries.size() && entries[i + 8].is_object()) {
        prefetch(&entries[i + 8].as_object());
    }
    if (i + 4 < entries.size() && entries[i + 4].is_object()) {
        const json::Object& entry = entries[i + 4].as_object();
        if (!entry.empty()) {
            const char* members = reinterpret_cast<const char*>(&entry[0]);
            for (std::size_t offset = 0; offset < entry.size() * sizeof(json::Member);
                 offset += kLine) {
                prefetch(members + offset);
            }
        }
    }
}

// The normal case: the entry was read from a file that this editor wrote.
bool starts_with_key_order(const json::Object& entry) {
    if (entry.size() < KNOWN_KEY_COUNT) {
        return false;
    }
    const std::array<json::Name, KNOWN_KEY_COUNT>& known = known_key_names();
    for (std::size_t i = 0; i < KNOWN_KEY_COUNT; ++i) {
        if (!(entry[i].name == known[i])) {
            return false;
        }
    }
    return true;
}

// The known keys in KEY_ORDER, then the other members in the entry's order.
// Throws naming the first known key, in KEY_ORDER, that the entry lacks.
std::vector<const json::Member*> output_order(const json::Object& entry, std::size_t index) {
    std::array<const json::Member*, KNOWN_KEY_COUNT> known{};
    std::vector<const json::Member*> others;
    for (const json::Member& member : entry) {
        std::optional<std::size_t> slot = known_key_index(member.key());
        if (slot && known[*slot] == nullptr) {
            known[*slot] = &member;
        } else {
            others.push_back(&member);
        }
    }
    std::vector<const json::Member*> order;
    order.reserve(entry.size());
    for (std::size_t i = 0; i < KNOWN_KEY_COUNT; ++i) {
        if (known[i] == nullptr) {
            throw std::runtime_error(entry_place(index) + " lacks the key \"" +
                                     std::string(KEY_ORDER[i]) + "\"");
        }
        order.push_back(known[i]);
    }
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

// Every refusal of an entry, before anything is written or copied.
void check_entries(const json::Array& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_object()) {
            throw std::runtime_error(entry_place(i) + " is not an object");
        }
        const json::Object& entry = entries[i].as_object();
        if (!starts_with_key_order(entry)) {
            output_order(entry, i);
        }
    }
}

// Counts the bytes of the text, for a file written in place, whose room is
// taken before its first byte goes.
struct CountingSink : ByteSink {
    void write(std::string_view bytes) override { size += bytes.size(); }
    std::uint64_t size = 0;
};

// Passes the bytes on to the file and takes their fingerprint on the way.
struct FingerprintingSink : ByteSink {
    explicit FingerprintingSink(ByteSink& file) : file(file) {}
    void write(std::string_view bytes) override {
        file.write(bytes);
        digest.add(bytes);
    }
    ByteSink& file;
    ContentDigest digest;
};

// One pass over the entries: each is checked again as it comes.
void write_database(json::Writer& writer, const json::Value& data_ver, const json::Array& entries) {
    writer.container('{', '}', 2, 0, [&](std::size_t member, int level) {
        if (member == 0) {
            writer.member("data_ver", data_ver, level);
            return;
        }
        writer.name("data");
        const std::vector<std::string> known_starts = writer.member_starts(KEY_ORDER, level + 1);
        writer.container('[', ']', entries.size(), level, [&](std::size_t i, int entry_level) {
            prefetch_ahead(entries, i);
            if (!entries[i].is_object()) {
                throw std::runtime_error(entry_place(i) + " is not an object");
            }
            const json::Object& entry = entries[i].as_object();
            if (starts_with_key_order(entry)) {
                writer.object(entry, entry_level, known_starts);
            } else {
                writer.object(output_order(entry, i), entry_level);
            }
        });
    });
}

void write_text(ByteSink& sink, const json::Value& data_ver, const json::Array& entries) {
    json::Writer writer(sink, kIndent);
    write_database(writer, data_ver, entries);
    writer.flush();
}

// Whether a whole number has more digits than the reader takes. Only one
// beyond 64 bits can: its digits are held as they were read or made.
bool too_long_for_the_reader(const json::Value& integer) {
    if (integer.fits_int64()) {
        return false;
    }
    const std::string digits = integer.integer_text();
    const std::size_t sign = digits.starts_with('-') ? 1 : 0;
    return digits.size() - sign > json::kMaxIntegerDigits;
}

// Whether a value holds what the reader refuses: a whole number too long for
// it, or nesting near the deepest it reads; `depth` counts the containers
// around it.
bool near_reader_limits(const json::Value& value, int depth) {
    const auto inner = [&](const json::Value& item) { return near_reader_limits(item, depth + 1); };
    switch (value.kind()) {
        case json::Kind::Integer:
            return too_long_for_the_reader(value);
        case json::Kind::Array:
            return depth + 2 >= json::kMaxDepth ||
                   std::any_of(value.as_array().begin(), value.as_array().end(), inner);
        case json::Kind::Object:
            return depth + 2 >= json::kMaxDepth ||
                   std::any_of(value.as_object().begin(), value.as_object().end(),
                               [&](const json::Member& member) { return inner(member.value); });
        default:
            return false;
    }
}

// The same for the whole database: data_ver in the top object, each entry's
// members in an object in the data array.
bool near_reader_limits(const json::Value& data_ver, const json::Array& entries) {
    constexpr int kEntryMemberDepth = 3;
    return near_reader_limits(data_ver, 1) ||
           std::any_of(entries.begin(), entries.end(), [](const json::Value& entry) {
               return entry.is_object() &&
                      std::any_of(entry.as_object().begin(), entry.as_object().end(),
                                  [](const json::Member& member) {
                                      return near_reader_limits(member.value, kEntryMemberDepth);
                                  });
           });
}

// Written in place, the text is made twice: once to learn its size, once into
// the file; nothing of it is held in memory.
WrittenJson write_into(ReplacingFile& file, const json::Value& data_ver, const json::Array& entries,
                       const std::string& backup) {
    if (file.in_place()) {
        CountingSink counter;
        write_text(counter, data_ver, entries);
        file.start_in_place(counter.size, interrupted_save_mark(backup));
    }
    FingerprintingSink fingerprinted(file);
    WrittenJson written;
    write_text(fingerprinted, data_ver, entries);
    file.commit();
    written.near_reader_limits = near_reader_limits(data_ver, entries);
    written.bytes = fingerprinted.digest.fingerprint();
    return written;
}

}  // namespace

WrittenJson write_json(const std::string& path, const json::Value& data_ver,
                       const json::Array& entries) {
    check_entries(entries);
    ReplacingFile file(path);
    return write_into(file, data_ver, entries, "");
}

SavedDatabase save_json(const std::string& path, const json::Value& data_ver,
                        const json::Array& entries) {
    check_entries(entries);
    ReplacingFile file(path);
    SavedDatabase saved;
    saved.in_place = file.in_place();
    if (file.replaces_existing()) {
        saved.backup = saved.in_place ? backup_before_writing_in_place(path) : backup_json(path);
    }
    saved.written = write_into(file, data_ver, entries, saved.backup.value_or(""));
    return saved;
}

}  // namespace mde
