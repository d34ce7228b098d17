#include "support/file_size_signal.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "support/replacing_file.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

#ifndef _WIN32
// Under a file size limit, a write past it fails with the OS's message and
// the file it was to replace stays as it was; the process lives on.
TEST(FileSizeSignal, AWritePastTheLimitFailsInsteadOfEndingTheProcess) {
    mde::testing::ScopedWorkDir work_dir;
    mde::testing::write_file("music_data.json", "old");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        mde::ignore_file_size_signal();
        try {
            mde::ReplacingFile file("music_data.json");
            file.write(std::string(8192, 'x'));
            file.commit();
        } catch (const std::runtime_error& e) {
            const std::string expected =
                "cannot write: music_data.json: " + std::generic_category().message(EFBIG);
            ::_exit(e.what() == expected ? 0 : 3);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write did not fail; 3: another message";
    EXPECT_EQ(mde::testing::read_file("music_data.json"), "old");
}
#endif

}  // namespace
