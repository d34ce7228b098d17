// Copying a file to a name that nothing has yet, whole or not at all.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mde {

// Copies the regular file at `utf8_from` byte for byte, with its modification
// time and permission bits, to the first of name_for(1), name_for(2), ... that
// nothing has, and returns that name. The names lie in the directory of the
// source. The copy is written under a temporary name and takes its name only
// once complete and on disk: after any failure no file holds a part of it.
// Nothing already there is replaced. Throws std::runtime_error naming the
// path, with the OS message.
std::filesystem::path copy_to_new_name(const std::string& utf8_from,
                                       const std::function<std::filesystem::path(int)>& name_for);

// The n-th name of a numbered series, as copy_to_new_name() tries them:
// "<stem><suffix>" first, then "<stem>_2<suffix>", "<stem>_3<suffix>", ...
std::string numbered_name(std::string_view stem, int n, std::string_view suffix);

}  // namespace mde
