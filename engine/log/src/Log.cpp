#include <ash/log/Log.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ash::log {
namespace {
struct SinkSlot {
    int id;
    Sink sink;
};
struct State {
    std::vector<SinkSlot> sinks;
    std::vector<Capture*> captures;
    int nextId = 1;
    bool echo = true;
    Level level = Level::Info;
};
State& state() {
    static State s;
    return s;
}
constexpr std::array<std::string_view, kLevelCount> kNames{"error", "warning", "info", "debug"};
}  // namespace

std::string_view levelName(Level level) { return kNames[std::size_t(level)]; }
std::optional<Level> levelFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Level(i);
    return std::nullopt;
}

void setLevel(Level level) { state().level = level; }
Level level() { return state().level; }
bool enabled(Level level) { return int(level) <= int(state().level); }

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

void write(Level level, std::string_view text) {
    State& s = state();
    Entry e{level, std::string(text)};
    // A capture or sink may go away while it runs; iterate over copies.
    auto captures = s.captures;
    for (Capture* c : captures) c->record(e);
    if (!enabled(level)) return;
    if (s.echo) {
        if (level == Level::Info)
            std::fprintf(stderr, "%s\n", e.text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", levelName(level).data(), e.text.c_str());
    }
    auto sinks = s.sinks;
    for (auto& slot : sinks) slot.sink(e);
}

void error(std::string_view text) { write(Level::Error, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void info(std::string_view text) { write(Level::Info, text); }
void debug(std::string_view text) { write(Level::Debug, text); }

int addSink(Sink sink) {
    State& s = state();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    auto& v = state().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const SinkSlot& x) { return x.id == id; }), v.end());
}

void setEcho(bool on) { state().echo = on; }

Capture::Capture(std::size_t limit) : limit_(limit) { state().captures.push_back(this); }
Capture::~Capture() {
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Capture::record(const Entry& e) {
    if (entries_.size() < limit_)
        entries_.push_back(e);
    else
        ++dropped_[std::size_t(e.level)];
}

std::size_t Capture::dropped() const {
    std::size_t n = 0;
    for (std::size_t d : dropped_) n += d;
    return n;
}

bool Capture::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
}
bool Capture::contains(Level level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.level == level && e.text == text; });
}
int Capture::count(Level level) const {
    const auto kept = std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; });
    return int(kept) + int(dropped_[std::size_t(level)]);
}
int Capture::count(std::string_view text) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; }));
}

FileLog::FileLog(const std::string& path, std::size_t maxBytes) : maxBytes_(maxBytes) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            warning("log file " + path + " is not a regular file; this run keeps no log file");
            return;
        }
        // Keep the previous run's log for whoever reports a fault after a restart.
        std::rename(path.c_str(), (path + ".1").c_str());
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        warning("cannot write the log file " + path + ": " + std::strerror(errno));
        return;
    }
    sink_ = addSink([this](const Entry& e) { append(e); });
}

FileLog::~FileLog() {
    if (sink_) removeSink(sink_);
    if (fd_ >= 0) ::close(fd_);
}

void FileLog::append(const Entry& e) {
    if (full_) return;
    std::string line = std::string(levelName(e.level)) + ": " + e.text + "\n";
    if (written_ + line.size() > maxBytes_) {
        line = "info: the log stops here (it is kept under " + std::to_string(maxBytes_ / 1024) + " KiB)\n";
        full_ = true;
    }
    // A full disk loses log lines, never the game.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            full_ = true;
            return;
        }
        done += std::size_t(n);
    }
    written_ += line.size();
}

}  // namespace ash::log
