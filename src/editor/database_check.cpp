#include "editor/database_check.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/memory_hints.hpp"
#include "editor/text_form.hpp"
#include "editor/unicode_text.hpp"
#include "editor/whole_number_reading.hpp"

namespace mde::editor {

namespace {

enum class KeyKind { WholeNumber, Level, Text, RequiredText, TextArray };

constexpr std::size_t kSongId = 0;
constexpr std::size_t kAfpTexts = 10;
constexpr std::size_t kShownIdLength = 20;
constexpr std::size_t kShownTitleLength = 60;
constexpr std::size_t kNamedMissingKeys = 8;

KeyKind kind_of_known(std::string_view key) {
    if (key == "title" || key == "genre" || key == "artist" || key == "bga_filename") {
        return KeyKind::RequiredText;
    }
    if (key == "title_ascii") {
        return KeyKind::Text;
    }
    if (key == "afp_data") {
        return KeyKind::TextArray;
    }
    if (key.ends_with("_level")) {
        return KeyKind::Level;
    }
    return KeyKind::WholeNumber;
}

// The index of a known key in KEY_ORDER, or KNOWN_KEY_COUNT. Most entries
// hold their known keys in file order, so the member's own place is tried
// first, by the stored name's identity.
std::size_t known_index(const json::Member& member, std::size_t place,
                        const std::array<json::Name, KNOWN_KEY_COUNT>& known_names) {
    if (place < KNOWN_KEY_COUNT && member.name == known_names[place]) {
        return place;
    }
    return known_key_index(member.key()).value_or(KNOWN_KEY_COUNT);
}

const std::array<KeyKind, KNOWN_KEY_COUNT>& key_kinds() {
    static const std::array<KeyKind, KNOWN_KEY_COUNT> kinds = [] {
        std::array<KeyKind, KNOWN_KEY_COUNT> made{};
        for (std::size_t i = 0; i < KNOWN_KEY_COUNT; ++i) {
            made[i] = kind_of_known(KEY_ORDER[i]);
        }
        return made;
    }();
    return kinds;
}

std::string_view kind_in_japanese(json::Kind kind) {
    switch (kind) {
        case json::Kind::Null:
            return "null";
        case json::Kind::Bool:
            return "真偽値";
        case json::Kind::Integer:
            return "整数";
        case json::Kind::Double:
            return "小数";
        case json::Kind::String:
            return "文字列";
        case json::Kind::Array:
            return "配列";
        case json::Kind::Object:
            return "オブジェクト";
    }
    return "値";
}

// A lone surrogate is kept in its three-byte form, ED A0..BF xx; a well-formed
// text never holds that lead pair. Eight bytes at a time: most texts hold no
// ED byte at all, and the check reads every text of every entry.
// Whether a lone surrogate's lead pair starts in text[from, to).
bool lone_surrogate_starts_in(std::string_view text, std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to && at + 1 < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) == 0xED &&
            (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0xA0) {
            return true;
        }
    }
    return false;
}

template <typename Word>
Word word_at(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether some byte of the word is ED (zero after the xor).
bool holds_ed(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const std::uint64_t xored = word ^ (kOnes * 0xED);
    return ((xored - kOnes) & ~xored & kHighs) != 0;
}

bool text_of_three_or_more_holds_lone_surrogate(std::string_view text) {
    const std::size_t size = text.size();
    const char* const bytes = text.data();
    if (size < 4) {
        return lone_surrogate_starts_in(text, 0, 1);
    }
    if (size < 8) {  // the first and the last four bytes, overlapping
        const std::uint64_t word = word_at<std::uint32_t>(bytes) |
                                   std::uint64_t{word_at<std::uint32_t>(bytes + size - 4)} << 32;
        return holds_ed(word) && lone_surrogate_starts_in(text, 0, size);
    }
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        if (holds_ed(word_at<std::uint64_t>(bytes + at)) &&
            lone_surrogate_starts_in(text, at, at + 8)) {
            return true;
        }
    }
    // The last eight bytes, overlapping those already seen.
    return at < size && holds_ed(word_at<std::uint64_t>(bytes + size - 8)) &&
           lone_surrogate_starts_in(text, size - 8, size);
}

// Inline for the many short texts ("" mostly) that hold no three bytes.
inline bool holds_lone_surrogate(std::string_view text) {
    return text.size() >= 3 && text_of_three_or_more_holds_lone_surrogate(text);
}

bool container_holds_lone_surrogate(const json::Value& value);

// Inline for the many values that are a number or a text.
bool value_holds_lone_surrogate(const json::Value& value) {
    if (value.is_string()) {
        return holds_lone_surrogate(value.as_string());
    }
    return (value.is_array() || value.is_object()) && container_holds_lone_surrogate(value);
}

bool container_holds_lone_surrogate(const json::Value& value) {
    if (value.is_array()) {
        return std::any_of(value.as_array().begin(), value.as_array().end(),
                           value_holds_lone_surrogate);
    }
    for (const json::Member& member : value.as_object()) {
        if (holds_lone_surrogate(member.key()) || value_holds_lone_surrogate(member.value)) {
            return true;
        }
    }
    return false;
}

std::string shown(const json::Value& value, std::size_t length = 40) {
    return shown_value(value, length);
}

std::string shown_name(std::string_view name) {
    return shown_value(json::Value(name), 60);
}

// The findings of one entry, each with its rank inside the entry.
class EntryCheck {
  public:
    // With `out`, every finding is described there; without, only counted.
    EntryCheck(std::vector<std::pair<std::size_t, Finding>>* out, std::size_t& count,
               std::size_t position)
        : out_(out), count_(count), position_(position) {}

    // `message` makes the sentence, only when the finding is described.
    template <typename Message>
    void add(std::size_t rank, FindingKind kind, std::string_view key, Message&& message) {
        ++count_;
        if (out_ == nullptr) {
            return;
        }
        Finding finding;
        finding.position = position_;
        finding.kind = kind;
        finding.key = std::string(key);
        finding.message = message();
        out_->emplace_back(rank, std::move(finding));
    }

  private:
    std::vector<std::pair<std::size_t, Finding>>* out_;
    std::size_t& count_;
    std::size_t position_;
};

void check_whole_number(EntryCheck& check, std::size_t rank, std::string_view key,
                        const json::Value& value, bool level) {
    const std::string_view name = key;
    switch (value.kind()) {
        case json::Kind::Integer:
            if (level) {
                const bool in_range =
                    value.fits_int64() && value.as_int64() >= 0 && value.as_int64() <= 99;
                if (!in_range) {
                    check.add(rank, FindingKind::LevelOutOfRange, name, [&] {
                        return std::string(name) + " が 0〜99 の範囲外です：" + shown(value) + "。";
                    });
                }
            }
            return;
        case json::Kind::String:
            check.add(rank, FindingKind::TextForNumber, name, [&] {
                return std::string(name) + " は数値のはずが文字列です：\"" + shown(value) + "\"。";
            });
            return;
        default:
            check.add(rank, FindingKind::NotWholeNumber, name, [&] {
                return std::string(name) + " が整数ではありません：" + shown(value) + "（" +
                       std::string(kind_in_japanese(value.kind())) + "）。";
            });
            return;
    }
}

void check_text(EntryCheck& check, std::size_t rank, std::string_view key, const json::Value& value,
                bool required) {
    const std::string_view name = key;
    if (!value.is_string()) {
        check.add(rank, FindingKind::NotAText, name, [&] {
            return std::string(name) + " は文字列のはずが" +
                   std::string(kind_in_japanese(value.kind())) + "です：" + shown(value) + "。";
        });
        return;
    }
    if (required && is_white_space_only(value.as_string())) {
        check.add(rank, FindingKind::EmptyText, name, [&] {
            return std::string(name) + " が空です（フォームではこの曲を保存できません）。";
        });
    }
}

void check_afp_data(EntryCheck& check, std::size_t rank, const json::Value& value) {
    std::string wrong;
    if (!value.is_array()) {
        wrong = std::string(kind_in_japanese(value.kind())) + "です";
    } else if (value.as_array().size() != kAfpTexts) {
        wrong = "要素が " + std::to_string(value.as_array().size()) + " 個です";
    } else {
        const json::Array& texts = value.as_array();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].is_string()) {
                wrong = std::to_string(i + 1) + " 番目が" +
                        std::string(kind_in_japanese(texts[i].kind())) + "です";
                break;
            }
        }
    }
    if (!wrong.empty()) {
        check.add(rank, FindingKind::BadAfpData, "afp_data", [&] {
            return "afp_data が 10 個の文字列の配列ではありません（" + wrong + "）。";
        });
    }
}

// The song_id's own findings; the id when it reads as a whole number.
std::optional<WholeNumber> check_song_id(EntryCheck& check, const json::Value& value) {
    constexpr std::size_t kRank = 1 + kSongId;
    if (value.is_integer()) {
        return value.fits_int64() ? WholeNumber(value.as_int64()) : whole_number_from_value(value);
    }
    WholeNumber id;
    try {
        id = whole_number_from_value(value);
    } catch (const NotAWholeNumber&) {
        check.add(kRank, FindingKind::UnreadableSongId, "song_id",
                  [&] { return "song_id を整数として読めません：" + shown(value) + "。"; });
        return std::nullopt;
    }
    check_whole_number(check, kRank, "song_id", value, false);
    return id;
}

template <typename Id>
struct IdAt {
    Id id;
    std::size_t position;
};

std::string id_text(std::int64_t id) {
    return std::to_string(id);
}
std::string id_text(const WholeNumber& id) {
    return id.text();
}

// The readable ids and where they stand: those of 64 bits apart from the
// rare longer ones, in a sixth of the room (the check is part of every open).
struct ReadIds {
    std::vector<IdAt<std::int64_t>> small;
    std::vector<IdAt<WholeNumber>> big;

    void add(WholeNumber id, std::size_t position) {
        if (id.fits_int64()) {
            small.push_back({id.as_int64(), position});
        } else {
            big.push_back({std::move(id), position});
        }
    }
};

std::string missing_keys_message(const std::vector<std::string_view>& missing) {
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < kNamedMissingKeys; ++i) {
        names += (i == 0 ? "" : ", ") + std::string(missing[i]);
    }
    if (missing.size() > kNamedMissingKeys) {
        names += " ほか " + std::to_string(missing.size() - kNamedMissingKeys) + " 個";
    }
    return "足りないキーがあります（" + std::to_string(missing.size()) + " 個：" + names +
           "）。このままでは保存できません。";
}

// Whether a text is plainly not blank: it begins with a visible ASCII
// character, as most do. Otherwise is_white_space_only() decides.
bool plainly_not_blank(std::string_view text) {
    return !text.empty() && text[0] > ' ' && text[0] < '\x7F';
}

// Whether a known key's value is one that nearly every entry holds and that
// no finding is about: a whole number (a level from 0 to 99), a text (not
// blank where one is required) without a broken character, ten such texts
// for afp_data. The rest is left to the slower describing path.
bool plainly_right(KeyKind kind, const json::Value& value) {
    // Tests in the order of how often they come, not a switch: a table of
    // jumps taken in turn by forty keys is mostly mispredicted.
    if (kind == KeyKind::WholeNumber) {
        return value.is_integer();
    }
    if (kind == KeyKind::Level) {
        return value.is_integer() && value.fits_int64() &&
               static_cast<std::uint64_t>(value.as_int64()) <= 99;
    }
    if (kind == KeyKind::TextArray) {
        return value.is_array() && value.as_array().size() == kAfpTexts &&
               std::all_of(value.as_array().begin(), value.as_array().end(),
                           [](const json::Value& text) {
                               return text.is_string() && !holds_lone_surrogate(text.as_string());
                           });
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string_view text = value.as_string();
    return (kind == KeyKind::Text || plainly_not_blank(text)) && !holds_lone_surrogate(text);
}

// Checks one object entry; its readable id goes to `ids`.
void check_entry(EntryCheck& check, const json::Object& entry, std::size_t position, ReadIds& ids) {
    std::array<bool, KNOWN_KEY_COUNT> seen{};
    const std::array<KeyKind, KNOWN_KEY_COUNT>& kinds = key_kinds();
    const std::array<json::Name, KNOWN_KEY_COUNT>& known_names = known_key_names();
    for (std::size_t m = 0; m < entry.size(); ++m) {
        const json::Member& member = entry[m];
        const std::size_t known = known_index(member, m, known_names);
        if (known < KNOWN_KEY_COUNT) {
            seen[known] = true;
            // The song_id is also gathered for the duplicates, below.
            if (known != kSongId && plainly_right(kinds[known], member.value)) {
                continue;
            }
        }
        const std::string_view key = member.key();
        const std::size_t rank = 1 + (known < KNOWN_KEY_COUNT ? known : KNOWN_KEY_COUNT + m);
        if (known < KNOWN_KEY_COUNT) {
            if (known == kSongId) {
                if (std::optional<WholeNumber> id = check_song_id(check, member.value)) {
                    ids.add(std::move(*id), position);
                }
            } else {
                switch (kinds[known]) {
                    case KeyKind::WholeNumber:
                        check_whole_number(check, rank, key, member.value, false);
                        break;
                    case KeyKind::Level:
                        check_whole_number(check, rank, key, member.value, true);
                        break;
                    case KeyKind::Text:
                        check_text(check, rank, key, member.value, false);
                        break;
                    case KeyKind::RequiredText:
                        check_text(check, rank, key, member.value, true);
                        break;
                    case KeyKind::TextArray:
                        check_afp_data(check, rank, member.value);
                        break;
                }
            }
        }
        // The known keys' names are whole; only a foreign name can be broken.
        if ((known == KNOWN_KEY_COUNT && holds_lone_surrogate(key)) ||
            value_holds_lone_surrogate(member.value)) {
            const std::string name = shown_name(key);
            check.add(rank, FindingKind::BrokenCharacter, name, [&] {
                return name + " に壊れた文字（対になっていないサロゲート）があります。";
            });
        }
    }
    if (entry.size() < KNOWN_KEY_COUNT ||
        std::find(seen.begin(), seen.end(), false) != seen.end()) {
        std::vector<std::string_view> missing;
        for (std::size_t i = 0; i < KNOWN_KEY_COUNT; ++i) {
            if (!seen[i]) {
                missing.push_back(KEY_ORDER[i]);
            }
        }
        if (!missing.empty()) {
            check.add(0, FindingKind::MissingKeys, missing.front(),
                      [&] { return missing_keys_message(missing); });
        }
    }
    if (!seen[kSongId]) {
        check.add(1, FindingKind::MissingSongId, "song_id",
                  [] { return std::string("song_id がありません。"); });
    }
}

std::string entry_named(const json::Array& entries, std::size_t position) {
    const json::Value* title = entries[position].as_object().find("title");
    return std::to_string(position + 1) + " 番目の曲『" +
           (title != nullptr ? shown(*title, kShownTitleLength) : std::string()) + "』";
}

// One finding for each holder of an id that several entries share, naming
// another holder: the first one, or for the first the second. Described in
// `out` when given; counted in any case.
template <typename Id>
void add_duplicates(std::vector<IdAt<Id>>& ids, const json::Array& entries,
                    std::vector<std::pair<std::size_t, Finding>>* out, std::size_t& count) {
    const auto by_id = [](const IdAt<Id>& a, const IdAt<Id>& b) {
        return a.id < b.id || (a.id == b.id && a.position < b.position);
    };
    // Databases are mostly kept in id order: then nothing moves.
    if (!std::is_sorted(ids.begin(), ids.end(), by_id)) {
        std::sort(ids.begin(), ids.end(), by_id);
    }
    for (std::size_t start = 0; start < ids.size();) {
        std::size_t end = start + 1;
        while (end < ids.size() && ids[end].id == ids[start].id) {
            ++end;
        }
        const std::size_t holders = end - start;
        if (holders > 1) {
            count += holders;
        }
        for (std::size_t i = start; out != nullptr && holders > 1 && i < end; ++i) {
            const std::size_t other = ids[i == start ? start + 1 : start].position;
            std::string message = "song_id " + id_text(ids[i].id) + " が" +
                                  entry_named(entries, other) + (holders > 2 ? "ほか " : "") +
                                  (holders > 2 ? std::to_string(holders - 2) + " 曲" : "") +
                                  "と重複しています。";
            Finding finding;
            finding.position = ids[i].position;
            finding.kind = FindingKind::DuplicateSongId;
            finding.key = "song_id";
            finding.message = std::move(message);
            out->emplace_back(1 + kSongId, std::move(finding));
        }
        start = end;
    }
}

// Checks every entry; describes the findings in `found` when given.
std::size_t run_check(const json::Array& entries,
                      std::vector<std::pair<std::size_t, Finding>>* found) {
    std::size_t count = 0;
    ReadIds ids;
    ids.small.reserve(entries.size());
    // The entries, their members and their texts lie apart on the heap: the
    // reads are asked for ahead, as the check is part of every open.
    for_each_entry_read_ahead(entries, true, [&](std::size_t position) {
        EntryCheck check(found, count, position);
        const json::Value& element = entries[position];
        if (!element.is_object()) {
            check.add(0, FindingKind::NotAnObject, "", [&] {
                return "曲データがオブジェクトではありません（" +
                       std::string(kind_in_japanese(element.kind())) + "）。";
            });
            return;
        }
        check_entry(check, element.as_object(), position, ids);
    });
    add_duplicates(ids.small, entries, found, count);
    add_duplicates(ids.big, entries, found, count);
    return count;
}

}  // namespace

std::size_t count_findings(const json::Array& entries) {
    return run_check(entries, nullptr);
}

std::vector<Finding> check_database(const json::Array& entries) {
    // (rank within the entry, finding)
    std::vector<std::pair<std::size_t, Finding>> found;
    run_check(entries, &found);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.position < b.second.position ||
               (a.second.position == b.second.position && a.first < b.first);
    });

    std::vector<Finding> findings;
    findings.reserve(found.size());
    for (auto& [rank, finding] : found) {
        if (entries[finding.position].is_object()) {
            const json::Object& entry = entries[finding.position].as_object();
            if (const json::Value* id = entry.find("song_id")) {
                finding.song_id = shown(*id, kShownIdLength);
            }
            if (const json::Value* title = entry.find("title")) {
                finding.title = shown(*title, kShownTitleLength);
            }
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

}  // namespace mde::editor
