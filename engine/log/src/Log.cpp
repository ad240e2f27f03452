#include <ash/log/Log.h>

#include <algorithm>
#include <cstdio>

namespace ash::log {
namespace {
struct SinkSlot {
    int id;
    Sink sink;
};
struct State {
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    bool echo = true;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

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
    if (s.echo) std::fprintf(stderr, "%s%s\n", level == Level::Error ? "error: " : "", e.text.c_str());
    // A sink may remove itself while it runs; iterate over a copy.
    auto sinks = s.sinks;
    for (auto& slot : sinks) slot.sink(e);
}

void info(std::string_view text) { write(Level::Info, text); }
void error(std::string_view text) { write(Level::Error, text); }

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

Capture::Capture(std::size_t limit)
    : limit_(limit), id_(addSink([this](const Entry& e) {
          if (entries_.size() < limit_)
              entries_.push_back(e);
          else
              ++(e.level == Level::Error ? droppedErrors_ : droppedInfo_);
      })) {}
Capture::~Capture() { removeSink(id_); }

bool Capture::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
}
bool Capture::contains(Level level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.level == level && e.text == text; });
}
int Capture::count(Level level) const {
    const auto kept = std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; });
    return int(kept) + int(level == Level::Error ? droppedErrors_ : droppedInfo_);
}
int Capture::count(std::string_view text) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; }));
}

}  // namespace ash::log
