// Where written bytes go, piece by piece, in order.
#pragma once

#include <string>
#include <string_view>

namespace mde {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Keeps everything written, for texts built in memory.
class StringSink : public ByteSink {
  public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

}  // namespace mde
