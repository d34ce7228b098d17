// Writing the database file: {"data_ver": ..., "data": [...]}, every entry's
// known keys first in KEY_ORDER and its other members behind them, four
// spaces a level. Everything that could refuse the write is checked before
// the file is touched; the text then streams into a file that replaces the
// database only once it is complete.
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "json/writer.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

constexpr int kIndent = 4;

std::string entry_place(std::size_t index) {
    return "data[" + std::to_string(index) + "]";
}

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
// cache, so each pass over them asks for the entries a few steps ahead: the
// object of entry i + 8, and the members of entry i + 4, whose object was
// asked for four steps before.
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
    for (std::size_t i = 0; i < KNOWN_KEY_COUNT; ++i) {
        if (entry[i].key() != KEY_ORDER[i]) {
            return false;
        }
    }
    return true;
}

// An entry whose members must be written in another order than their own.
struct Reordered {
    std::size_t index;
    std::vector<const json::Member*> members;
};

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

// The names of known keys in KEY_ORDER need no look.
bool writable(const json::Object& entry, bool in_key_order) {
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const bool known_name = in_key_order && i < KNOWN_KEY_COUNT;
        if ((!known_name && !json::is_writable(entry[i].key())) ||
            !json::is_writable(entry[i].value)) {
            return false;
        }
    }
    return true;
}

// Checks what would refuse the write and returns the entries to reorder,
// in the order of `entries`.
std::vector<Reordered> plan(const json::Value& data_ver, const json::Array& entries) {
    json::check_writable(data_ver, "data_ver");
    std::vector<Reordered> reordered;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        prefetch_ahead(entries, i);
        if (!entries[i].is_object()) {
            throw std::runtime_error(entry_place(i) + " is not an object");
        }
        const json::Object& entry = entries[i].as_object();
        const bool in_key_order = starts_with_key_order(entry);
        if (!in_key_order) {
            reordered.push_back({i, output_order(entry, i)});
        }
        if (!writable(entry, in_key_order)) {
            json::check_writable(entries[i], entry_place(i));
        }
    }
    return reordered;
}

void write_database(json::Writer& writer, const json::Value& data_ver, const json::Array& entries,
                    const std::vector<Reordered>& reordered) {
    static const std::vector<std::string> known_names = [] {
        std::vector<std::string> names;
        names.reserve(KEY_ORDER.size());
        for (std::string_view key : KEY_ORDER) {
            names.push_back(json::rendered_name(key));
        }
        return names;
    }();
    writer.container('{', '}', 2, 0, [&](std::size_t member, int level) {
        if (member == 0) {
            writer.member("data_ver", data_ver, level);
            return;
        }
        writer.name("data");
        std::size_t next_reordered = 0;
        writer.container('[', ']', entries.size(), level, [&](std::size_t i, int entry_level) {
            prefetch_ahead(entries, i);
            if (next_reordered < reordered.size() && reordered[next_reordered].index == i) {
                writer.object(reordered[next_reordered++].members, entry_level);
            } else {
                writer.object(entries[i].as_object(), entry_level, known_names);
            }
        });
    });
}

}  // namespace

void write_json(const std::string& path, const json::Value& data_ver, const json::Array& entries) {
    const std::vector<Reordered> reordered = plan(data_ver, entries);
    ReplacingFile file(path);
    json::Writer writer(file, kIndent);
    write_database(writer, data_ver, entries, reordered);
    writer.flush();
    file.commit();
}

}  // namespace mde
