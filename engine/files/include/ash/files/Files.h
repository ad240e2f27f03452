#pragma once
// Reading and writing files that come from outside the game (assets, preferences, scripts,
// reports): only regular files, never more than a stated size, and a written file is replaced
// whole or not at all.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ash::files {

constexpr std::size_t kMiB = std::size_t(1) << 20;

struct ReadOptions {
    std::size_t limit = 64 * kMiB;  // more bytes than this are refused, not read
    bool allowPipe = false;         // a pipe or FIFO is read too (a script piped into the game)
};

// The whole file, or nothing with `error` naming the file and why (for a size, the limit) and
// errno the cause (ENOENT for a missing file, EFBIG past the limit, EINVAL for what is not a file).
// A FIFO is opened without waiting for a writer unless pipes are allowed.
std::optional<std::string> readLimited(const std::string& path, std::string& error, ReadOptions options = {});

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`. Refuses a `path`
// that is there and not a regular file (a link, a FIFO, a device, a folder); on failure the old
// file is left whole and `error` says why.
bool writeReplacing(const std::string& path, std::string_view bytes, std::string& error);

// A hook asked while a blocking open or write waits after a signal: true gives up. The executable
// points it at its stop request.
using StopCheck = bool (*)();
void setStopCheck(StopCheck check);

}  // namespace ash::files
