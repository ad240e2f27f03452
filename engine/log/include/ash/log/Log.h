#pragma once
// Engine log: messages at four levels, UTF-8 text. Sinks receive every entry at or above the
// chosen level; captures (tests, run reports) receive every entry whatever the level.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::log {

// Most severe first: a level lets through itself and everything above it.
enum class Level { Error, Warning, Info, Debug };
inline constexpr int kLevelCount = 4;

struct Entry {
    Level level;
    std::string text;
};

void error(std::string_view text);
void warning(std::string_view text);
void info(std::string_view text);
void debug(std::string_view text);
void write(Level level, std::string_view text);

// "error", "warning", "info", "debug"; the reverse is empty for any other text.
std::string_view levelName(Level level);
std::optional<Level> levelFromName(std::string_view name);

// The least severe level echoed and passed to sinks (Info at start).
void setLevel(Level level);
Level level();
bool enabled(Level level);

// Text from a file made safe for a message: control bytes as \xNN, cut after `limit` bytes ("...").
std::string printable(std::string_view text, std::size_t limit = 40);

using Sink = std::function<void(const Entry&)>;
int addSink(Sink sink);   // returns an id for removeSink; the sink sees entries the level lets through
void removeSink(int id);

// Whether entries are echoed to stderr (on by default; tests and the headless runner turn it off).
void setEcho(bool on);

// Records every entry written while it lives, at any level, up to `limit` of them: later ones are
// only counted (by level), so a long run's memory stays bounded and count(Level) stays true.
class Capture {
public:
    explicit Capture(std::size_t limit = std::size_t(-1));
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(std::string_view text) const;                 // any level, exact text
    bool contains(Level level, std::string_view text) const;
    int count(Level level) const;
    int count(std::string_view text) const;
    std::size_t dropped() const;  // entries past the limit
    void clear() {
        entries_.clear();
        dropped_.fill(0);
    }

private:
    friend void write(Level, std::string_view);
    void record(const Entry& e);

    std::vector<Entry> entries_;
    std::size_t limit_;
    std::array<std::size_t, kLevelCount> dropped_{};
};

// The log of a run kept in a file: the previous run's file is renamed to `path` + ".1" first.
// Writes what the level lets through, up to `maxBytes`, then one line saying it stopped there.
// The file is opened without following a link and only when the place holds a regular file or
// nothing; a refusal is logged and the game goes on without a file.
class FileLog {
public:
    static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
    explicit FileLog(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
    ~FileLog();
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    bool ok() const { return fd_ >= 0; }

private:
    void append(const Entry& e);
    int fd_ = -1;
    int sink_ = 0;
    std::size_t written_ = 0, maxBytes_;
    bool full_ = false;
};

}  // namespace ash::log
