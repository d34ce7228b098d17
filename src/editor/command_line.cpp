/*
 * Reads the arguments into either one path to open or a refusal message that ends with the usage
 * line. With no arguments, both stay empty.
 */
#include "editor/command_line.hpp"

namespace mde::editor {

namespace {

constexpr const char* kUsage = "使い方: music-data-editor [ファイル.json]";

std::string refusal(const std::string& reason) {
    return "music-data-editor: " + reason + "\n" + kUsage;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    if (args.size() > 1) {
        return {std::nullopt, refusal("開くファイルは1つだけ指定できます（引数が" +
                                      std::to_string(args.size()) + "個あります）。")};
    }
    const std::string& arg = args.front();
    if (arg.empty()) {
        return {std::nullopt, refusal("ファイルのパスが空です。")};
    }
    // This test comes after the empty check, so front() is never called on an empty string. "-h",
    // for example, is refused as an unknown option.
    if (arg.front() == '-') {
        return {std::nullopt, refusal("オプション「" + arg + "」はありません。")};
    }
    return {arg, std::nullopt};
}

}  // namespace mde::editor
