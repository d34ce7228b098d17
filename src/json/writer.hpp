// Writing JSON text in the editor's fixed layout: members in their own order,
// one item a line, `indent` spaces a level, ": " after names, non-ASCII
// written as it is, the native line ending, no line break at the end. A lone
// surrogate, which has no UTF-8 form, is written as its escape ("\udc00").
//
// The text streams through a fixed buffer into a Sink, so a database of any
// size is written without holding its text in memory.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "support/byte_sink.hpp"
#include "support/files.hpp"

namespace json {

inline constexpr const char* kNativeNewline = mde::NATIVE_LINE_END.data();

// Receives the written text chunk by chunk, in order.
using Sink = mde::ByteSink;
using StringSink = mde::StringSink;

// Writes values in the layout through a buffer of fixed size into a sink.
// Callers that compose a document by hand (the database file) use
// container() and member() so that every level keeps the one layout.
// Nothing reaches the sink before the buffer fills or flush() is called.
class Writer {
  public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

    Writer(Sink& sink, int indent, const char* newline = kNativeNewline,
           std::size_t buffer_size = kDefaultBufferSize);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // A value standing at nesting `level`, written where the output stands.
    void value(const Value& v, int level);
    // `name`: `v`, for a member standing at `level`.
    void member(std::string_view name, const Value& v, int level);
    // `name`: , for a member whose value the caller writes next.
    void name(std::string_view name);
    void object(const Object& object, int level);
    // The same, with what comes before the values of the leading members
    // given already rendered by member_starts(), for the many objects that
    // share those members' names.
    void object(const Object& object, int level, std::span<const std::string> member_starts);
    // What comes before the value of each of `names` as the leading members
    // of an object standing at `level`: the comma after the member before
    // (none for the first), the line start, then `"name": `.
    std::vector<std::string> member_starts(std::span<const std::string_view> names,
                                           int level) const;
    // An object whose members are given in the order to write them.
    void object(std::span<const Member* const> members, int level);

    // "open", then `count` items, each on its own line at level + 1 and
    // written by write_item(i, level + 1), "," between them, then "close" on
    // a line at `level`; "open" and "close" side by side when `count` is 0.
    template <typename WriteItem>
    void container(char open, char close, std::size_t count, int level, WriteItem&& write_item);

    // Hands everything buffered to the sink.
    void flush();

  private:
    void put(char c) {
        if (pos_ == end_) {
            drain();
        }
        *pos_++ = c;
    }
    void raw(const char* data, std::size_t size) {
        if (size <= static_cast<std::size_t>(end_ - pos_)) {
            std::memcpy(pos_, data, size);
            pos_ += size;
            return;
        }
        raw_slow(data, size);
    }
    void raw(std::string_view text) { raw(text.data(), text.size()); }
    void raw_slow(const char* data, std::size_t size);
    void reserve(std::size_t size) {
        if (size > static_cast<std::size_t>(end_ - pos_)) {
            drain();
        }
    }
    void drain();

    void line(int level);
    void text(std::string_view s);
    void escape(const char*& p, const char* end);
    void integer(const Value& v);
    void fraction(double d);

    Sink& sink_;
    std::size_t indent_;
    std::size_t newline_size_;
    std::string line_start_;  // the newline, then spaces for the deepest usual level
    std::unique_ptr<char[]> buffer_;
    char* pos_;
    char* end_;
};

template <typename WriteItem>
void Writer::container(char open, char close, std::size_t count, int level,
                       WriteItem&& write_item) {
    put(open);
    if (count == 0) {
        put(close);
        return;
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        line(level + 1);
        write_item(i, level + 1);
        put(',');
    }
    line(level + 1);
    write_item(count - 1, level + 1);
    line(level);
    put(close);
}

// The whole value as text.
std::string to_text(const Value& value, int indent, const char* newline = kNativeNewline);

}  // namespace json
