#pragma once
// Engine log: information and error messages, UTF-8 text. Sinks receive every entry;
// tests read entries through a Capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::log {

enum class Level { Info, Error };

struct Entry {
    Level level;
    std::string text;
};

void info(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Text from a file made safe for a message: control bytes as \xNN, cut after `limit` bytes ("...").
std::string printable(std::string_view text, std::size_t limit = 40);

using Sink = std::function<void(const Entry&)>;
int addSink(Sink sink);   // returns an id for removeSink
void removeSink(int id);

// Whether entries are echoed to stderr (on by default; tests and the headless runner turn it off).
void setEcho(bool on);

// Records every entry written while it lives, up to `limit` of them: later ones are only counted
// (by level), so a long run's memory stays bounded and count(Level) stays true.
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
    std::size_t dropped() const { return droppedInfo_ + droppedErrors_; }  // entries past the limit
    void clear() {
        entries_.clear();
        droppedInfo_ = droppedErrors_ = 0;
    }

private:
    std::vector<Entry> entries_;
    std::size_t limit_;
    std::size_t droppedInfo_ = 0, droppedErrors_ = 0;
    int id_;
};

}  // namespace ash::log
