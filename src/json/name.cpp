/*
 * Stores each distinct member name once in a process-wide table guarded by a mutex. Each record
 * holds a 4-byte length, then the text, then a terminating zero. Records live in 64 KiB blocks
 * that are never moved or freed, so Name's pointer and the table's string_view keys stay valid.
 */
#include "json/name.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace json {

namespace {

// The stored names: a hash table over the texts, which lie in blocks that
// only ever grow.
class NameTable {
  public:
    const void* find_or_store(std::string_view text) {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(text);
        if (found != records_.end()) {
            return found->second;
        }
        // The length has to fit the record's uint32_t field.
        if (text.size() > UINT32_MAX) {
            throw std::length_error("member name longer than 4 GiB");
        }
        // "id" needs 4 + 2 + 1 = 7 bytes, which store rounds up to 8.
        const std::size_t size = sizeof(std::uint32_t) + text.size() + 1;
        char* record = store(size);
        const auto length = static_cast<std::uint32_t>(text.size());
        std::memcpy(record, &length, sizeof length);
        std::memcpy(record + sizeof length, text.data(), text.size());
        record[size - 1] = '\0';
        // The key views the stored copy, not the caller's text, which may not outlive this call.
        records_.emplace(std::string_view(record + sizeof length, text.size()), record);
        return record;
    }

  private:
    static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

    char* store(std::size_t size) {
        size = (size + alignof(std::uint32_t) - 1) & ~(alignof(std::uint32_t) - 1);
        // A record too large for what is free starts a new block, which is larger than 64 KiB when
        // the record needs it. The old block's rest is left unused.
        if (blocks_.empty() || free_ < size) {
            const std::size_t block = std::max(size, kBlockSize);
            blocks_.push_back(std::make_unique<char[]>(block));
            next_ = blocks_.back().get();
            free_ = block;
        }
        char* at = next_;
        next_ += size;
        free_ -= size;
        return at;
    }

    std::mutex mutex_;
    std::unordered_map<std::string_view, const char*> records_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t free_ = 0;
};

NameTable& table() {
    // Never destroyed: a name in a static value must outlive every other static.
    static NameTable* const names = new NameTable;
    return *names;
}

}  // namespace

Name::Name(std::string_view text)
    : record_(static_cast<const char*>(table().find_or_store(text))) {}

}  // namespace json
