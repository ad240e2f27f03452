// The one reader and the one writer of outside files: what each refuses, and that a refused or
// failed write leaves the old file whole.
#include "ScratchDir.h"

#include <ash/files/Files.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace ash::files {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ash::test::ScratchFolderTest {
protected:
    FilesTest() : ScratchFolderTest("ashfiles") {}
    std::size_t entries() const { return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

TEST_F(FilesTest, ReadsRegularFilesUpToTheLimitAndRefusesTheRestByName) {
    put(at("ok.txt"), "hello");
    put(at("big.txt"), std::string(101, 'x'));
    fs::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", at("zero"));
    fs::create_symlink(at("ok.txt"), at("link"));
    const struct {
        const char* what;
        std::string file;
        ReadOptions options;
        std::optional<std::string> bytes;
        std::string said;  // in the error
        int err;
    } cases[] = {
        {"a small file", at("ok.txt"), {.limit = 100}, "hello", "", 0},
        {"exactly at the limit", at("ok.txt"), {.limit = 5}, "hello", "", 0},
        {"a link to a file", at("link"), {.limit = 100}, "hello", "", 0},
        {"one byte over", at("ok.txt"), {.limit = 4}, std::nullopt, "larger than the limit of 4 bytes", EFBIG},
        {"a large file", at("big.txt"), {.limit = 100}, std::nullopt, "limit of 100 bytes", EFBIG},
        {"missing", at("none"), {}, std::nullopt, "No such file", ENOENT},
        {"empty path", "", {}, std::nullopt, "empty path", ENOENT},
        {"a folder", at("folder"), {}, std::nullopt, "not a regular file", EINVAL},
        {"a FIFO without a writer", at("fifo"), {}, std::nullopt, "not a regular file", EINVAL},
        {"/dev/zero through a link", at("zero"), {}, std::nullopt, "not a regular file", EINVAL},
        {"/dev/zero where pipes are fine", at("zero"), {.allowPipe = true}, std::nullopt, "not a regular file or a pipe", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = "stale";
        errno = 0;
        auto got = readLimited(c.file, error, c.options);
        const int err = errno;
        EXPECT_EQ(got, c.bytes);
        if (c.bytes) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.file), std::string::npos) << error;
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            EXPECT_EQ(err, c.err);
        }
    }
}

// A pipe has no size to check first: it is read up to the limit and no further.
TEST_F(FilesTest, PipesAreReadWhenAllowedAndStopAtTheLimit) {
    const struct {
        const char* what;
        std::size_t written;
        std::size_t limit;
        bool read;
    } cases[] = {{"short", 10, 100, true}, {"at the limit", 100000, 100000, true}, {"endless", std::size_t(1) << 26, 1 << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(fds[0]);
            const std::string chunk(4096, 'a');
            for (std::size_t done = 0; done < c.written;) {
                const ssize_t n = ::write(fds[1], chunk.data(), std::min(chunk.size(), c.written - done));
                if (n <= 0) ::_exit(0);  // the reader stopped
                done += std::size_t(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string error;
        auto got = readLimited("/dev/fd/" + std::to_string(fds[0]), error, {.limit = c.limit, .allowPipe = true});
        ::close(fds[0]);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        EXPECT_EQ(got.has_value(), c.read) << error;
        if (got) {
            EXPECT_EQ(got->size(), c.written);
        } else {
            EXPECT_NE(error.find("limit"), std::string::npos) << error;
        }
    }
}

TEST_F(FilesTest, WritesReplaceWholeThroughATemporaryAndRefuseWhatIsNotAFile) {
    fs::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    put(at("target"), "theirs");
    fs::create_symlink(at("target"), at("link"));
    const struct {
        const char* what;
        std::string file;
        bool written;
    } cases[] = {
        {"a new file", at("new.json"), true},
        {"an old file", at("old.json"), true},
        {"a FIFO", at("fifo"), false},
        {"a folder", at("folder"), false},
        {"a link (its target stays as it is)", at("link"), false},
        {"a missing folder", at("nowhere/x.json"), false},
        {"empty path", "", false},
    };
    put(at("old.json"), "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = entries();
        std::string error;
        EXPECT_EQ(writeReplacing(c.file, "new text", error), c.written) << error;
        if (c.written) {
            EXPECT_EQ(get(c.file), "new text");
            EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::others_read, fs::perms::others_read);
        } else {
            EXPECT_NE(error.find("cannot write " + c.file), std::string::npos) << error;
        }
        // No temporary is left behind either way.
        EXPECT_EQ(entries(), before + (c.written && c.file == at("new.json") ? 1 : 0));
    }
    EXPECT_EQ(get(at("target")), "theirs");
    EXPECT_TRUE(fs::is_symlink(at("link")));
}

// A write that runs out of room fails and the old file stays whole (a file-size limit stands in
// for a full disk).
TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
    put(at("report.json"), "{\"old\": true}");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        std::string error;
        const bool ok = writeReplacing(at("report.json"), std::string(5000, 'x'), error);
        ::_exit(!ok && error.find("report.json") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(get(at("report.json")), "{\"old\": true}");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace ash::files
