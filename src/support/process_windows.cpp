/*
 * Answers process questions with Win32 calls. There is no namespace here, and a process counts as
 * running when it can be opened and its exit code is STILL_ACTIVE.
 */
#include "support/process.hpp"

#include <string>

#include "support/windows_api.hpp"

namespace mde {

std::uint64_t process_id() {
    return GetCurrentProcessId();
}

std::string host_name() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    // On success, size holds the name's length without the terminator.
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}

std::string process_namespace() {
    return "";
}

bool process_runs(std::uint64_t id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        // ERROR_INVALID_PARAMETER means no process has this id; any other failure, such as access
        // denied, counts as a running process.
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD exit_code = 0;
    const bool runs = GetExitCodeProcess(process, &exit_code) && exit_code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

}  // namespace mde
