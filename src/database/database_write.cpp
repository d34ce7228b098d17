// Writing the database file: {"data_ver": ..., "data": [...]}, every entry's
// known keys first in KEY_ORDER and its other members behind them, four
// spaces a level. The text streams into a file that replaces the database
// only once it is complete, or, where the database must be written in place,
// over it behind a mark that keeps it from reading as a database until the
// write is whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/database_file.hpp"
#include "database/interrupted_save.hpp"
#include "database/song_entry.hpp"
#include "json/writer.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

constexpr int kIndent = 4;

std::optional<std::size_t> known_key_index(std::string_view key) {
    static const std::unordered_map<std::string_view, std::size_t> index = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        for (std::size_t i = 0; i < KEY_ORDER.size(); ++i) {
            map.emplace(KEY_ORDER[i], i);
        }
        return map;
    }();
    auto found = index.find(key);
    return found == index.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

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

// The names of KEY_ORDER as stored names: an entry's names are compared
// with them by identity.
template <std::size_t... I>
std::array<json::Name, KNOWN_KEY_COUNT> stored_names(std::index_sequence<I...>) {
    return {json::Name(KEY_ORDER[I])...};
}

const std::array<json::Name, KNOWN_KEY_COUNT>& known_key_names() {
    static const std::array<json::Name, KNOWN_KEY_COUNT> names =
        stored_names(std::make_index_sequence<KNOWN_KEY_COUNT>());
    return names;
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

// Written in place, the text is made twice: once to learn its size, once into
// the file; nothing of it is held in memory.
void write_into(ReplacingFile& file, const json::Value& data_ver, const json::Array& entries,
                const std::string& backup) {
    if (file.in_place()) {
        CountingSink counter;
        write_text(counter, data_ver, entries);
        file.start_in_place(counter.size, interrupted_save_mark(backup));
    }
    write_text(file, data_ver, entries);
    file.commit();
}

}  // namespace

void write_json(const std::string& path, const json::Value& data_ver, const json::Array& entries) {
    check_entries(entries);
    ReplacingFile file(path);
    write_into(file, data_ver, entries, "");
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
    write_into(file, data_ver, entries, saved.backup.value_or(""));
    return saved;
}

}  // namespace mde
