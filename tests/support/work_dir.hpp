// Test helpers for code that touches files by relative names: every case runs
// in a fresh temporary working directory, and permission failures can be
// staged even when the tests run as root.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "support/files.hpp"
#include "support/paths.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace mde::testing {

namespace fs = std::filesystem;

// A new empty directory, removed with everything in it on destruction.
class TempDir {
  public:
    TempDir() {
        std::random_device random;
        do {
            dir_ = fs::temp_directory_path() / ("mde_test_" + std::to_string(random()));
        } while (!fs::create_directory(dir_));
    }
    ~TempDir() {
        // Tests may leave read-only directories behind; a non-root owner
        // could not empty them. Links are not followed: one may lead to a
        // device outside.
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(dir_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(dir_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return dir_; }
    // A file in the directory, as the UTF-8 path the editor's functions take.
    std::string file(const std::string& name) const { return mde::path_to_utf8(dir_ / name); }

  private:
    fs::path dir_;
};

// Makes a new empty directory, enters it, and on destruction goes back and
// removes it.
class ScopedWorkDir {
  public:
    ScopedWorkDir() : previous_(fs::current_path()) { fs::current_path(dir_.path()); }
    ~ScopedWorkDir() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  private:
    fs::path previous_;
    TempDir dir_;
};

// While alive, this process is held to file permissions. Root passes every
// permission check, so root takes the identity of "nobody" meanwhile; check
// active() and skip the case when that is not possible.
class PermissionsEnforced {
  public:
    PermissionsEnforced() {
#ifndef _WIN32
        if (geteuid() != 0) {
            active_ = true;
            return;
        }
        constexpr uid_t nobody = 65534;
        if (setegid(nobody) != 0) {
            return;
        }
        if (seteuid(nobody) != 0) {
            (void)setegid(0);
            return;
        }
        dropped_root_ = true;
        active_ = true;
#endif
    }
    ~PermissionsEnforced() {
#ifndef _WIN32
        if (dropped_root_) {
            (void)seteuid(0);
            (void)setegid(0);
        }
#endif
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

    bool active() const {
        return active_;
    }

  private:
    bool active_ = false;
    bool dropped_root_ = false;
};

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A name given as text is UTF-8, as the editor takes it: on Windows a
// std::filesystem::path made from narrow text would read it in the ANSI code
// page and name another file than the editor opens.
inline std::string read_file(const std::string& utf8_path) {
    return read_file(mde::path_from_utf8(utf8_path));
}
inline std::string read_file(const char* utf8_path) {
    return read_file(std::string(utf8_path));
}

inline void write_file(const std::string& utf8_path, const std::string& bytes) {
    write_file(mde::path_from_utf8(utf8_path), bytes);
}
inline void write_file(const char* utf8_path, const std::string& bytes) {
    write_file(std::string(utf8_path), bytes);
}

inline const std::string NATIVE_LINE_END(mde::NATIVE_LINE_END);

// The text with every LF turned into the platform's own line end, as the
// editor writes its text files (CR LF on Windows).
inline std::string native_lines(std::string_view lf_text) {
    std::string text;
    for (char c : lf_text) {
        if (c == '\n') {
            text += NATIVE_LINE_END;
        } else {
            text += c;
        }
    }
    return text;
}

// The pattern of a log line's time stamp and the blank after it.
inline constexpr const char* LOG_STAMP_PATTERN = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )";

}  // namespace mde::testing
