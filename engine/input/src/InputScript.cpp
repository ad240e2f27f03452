#include <ash/input/InputScript.h>

#include <ash/files/Files.h>
#include <ash/log/Log.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace ash {
namespace {

struct Token {
    std::string_view text;
    std::size_t begin, end;  // offsets in the line
};

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        std::size_t b = i;
        while (i < line.size() && !space(line[i])) ++i;
        if (i > b) out.push_back({line.substr(b, i - b), b, i});
    }
    return out;
}

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    T v{};
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return false;
    }
    out = v;
    return true;
}

template <class T>
std::string num(T v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// One line's failure; parse() prefixes the line number.
struct LineError {
    std::string text;
};

// Bad text goes into messages escaped and cut short: a file's control bytes never reach a terminal.
std::string quoted(std::string_view s) { return "'" + log::printable(s) + "'"; }

// Later than any run lasts, and far from where doubles lose whole seconds or overflow.
constexpr double kMaxTime = 1e9;

void checkTime(double t, std::string_view text) {
    if (!(t <= kMaxTime)) throw LineError{"time " + quoted(text) + " lies beyond " + std::to_string(long(kMaxTime)) + " s"};
}

const char* pointerTypeName(PointerEvent::Type t) {
    switch (t) {
        case PointerEvent::Type::Press: return "press";
        case PointerEvent::Type::Drag: return "drag";
        case PointerEvent::Type::Release: return "release";
    }
    return "press";
}

class LineParser {
public:
    LineParser(std::string_view line, std::vector<Token> toks) : line_(line), toks_(std::move(toks)) {}

    std::size_t count() const { return toks_.size(); }
    std::string_view at(std::size_t i) const { return toks_[i].text; }

    void expectCount(std::size_t n, const char* usage) const {
        if (toks_.size() < n) throw LineError{std::string("incomplete event, expected '") + usage + "'"};
        if (toks_.size() > n) throw LineError{"unexpected " + quoted(toks_[n].text) + " after '" + usage + "'"};
    }
    float real(std::size_t i, const char* what) const {
        float v = 0;
        if (!parseNumber(at(i), v)) throw LineError{std::string("bad ") + what + " " + quoted(at(i))};
        return v;
    }
    int whole(std::size_t i, const char* what) const {
        int v = 0;
        if (!parseNumber(at(i), v)) throw LineError{std::string("bad ") + what + " " + quoted(at(i))};
        return v;
    }
    Key key(std::size_t i) const {
        auto k = keyFromName(at(i));
        if (!k) throw LineError{"unknown key " + quoted(at(i))};
        return *k;
    }
    // The raw text between two tokens: axis names may hold spaces ("Mouse X").
    std::string_view between(std::size_t first, std::size_t last) const {
        return trim(line_.substr(toks_[first].begin, toks_[last].end - toks_[first].begin));
    }

private:
    std::string_view line_;
    std::vector<Token> toks_;
};

void parseEvent(const LineParser& p, double t, std::vector<TimedInput>& out) {
    using T = InputEvent::Type;
    std::string_view verb = p.at(1);
    InputEvent e{};
    bool tap = false;
    if (verb == "down" || verb == "up" || verb == "tap") {
        p.expectCount(3, verb == "down" ? "down KEY" : verb == "up" ? "up KEY" : "tap KEY");
        e.type = verb == "up" ? T::KeyUp : T::KeyDown;
        e.key = p.key(2);
        tap = verb == "tap";
    } else if (verb == "hold") {
        p.expectCount(4, "hold KEY SECONDS");
        Key k = p.key(2);
        double d = 0;
        if (!parseNumber(p.at(3), d) || d < 0) throw LineError{"bad duration " + quoted(p.at(3))};
        checkTime(t + d, p.at(3));
        InputEvent press{}, release{};
        press.type = T::KeyDown;
        release.type = T::KeyUp;
        press.key = release.key = k;
        out.push_back({t, press});
        out.push_back({t + d, release});
        return;
    } else if (verb == "axis") {
        if (p.count() < 4) throw LineError{"incomplete event, expected 'axis NAME VALUE'"};
        e.type = T::Axis;
        e.axis = std::string(p.between(2, p.count() - 2));
        e.value = p.real(p.count() - 1, "axis value");
    } else if (verb == "mouse" || verb == "at") {
        p.expectCount(4, verb == "mouse" ? "mouse DX DY" : "at X Y");
        e.type = verb == "mouse" ? T::MouseDelta : T::MouseMove;
        e.vec = {p.real(2, "x"), p.real(3, "y")};
    } else if (verb == "button") {
        p.expectCount(4, "button 0|1|2 down|up");
        e.button = p.whole(2, "button");
        if (e.button < 0 || e.button > 2) throw LineError{"button must be 0, 1 or 2, not " + quoted(p.at(2))};
        if (p.at(3) == "down")
            e.type = T::MouseDown;
        else if (p.at(3) == "up")
            e.type = T::MouseUp;
        else
            throw LineError{"expected down or up, not " + quoted(p.at(3))};
    } else if (verb == "pointer") {
        p.expectCount(6, "pointer press|drag|release ID X Y");
        e.type = T::Pointer;
        std::string_view kind = p.at(2);
        if (kind == "press")
            e.pointer.type = PointerEvent::Type::Press;
        else if (kind == "drag")
            e.pointer.type = PointerEvent::Type::Drag;
        else if (kind == "release")
            e.pointer.type = PointerEvent::Type::Release;
        else
            throw LineError{"expected press, drag or release, not " + quoted(kind)};
        e.pointer.pointerId = p.whole(3, "pointer id");
        e.pointer.position = {p.real(4, "x"), p.real(5, "y")};
    } else if (verb == "focus") {
        p.expectCount(3, "focus lost");
        if (p.at(2) != "lost") throw LineError{"expected lost, not " + quoted(p.at(2))};
        e.type = T::FocusLost;
    } else {
        throw LineError{"unknown event " + quoted(verb)};
    }
    out.push_back({t, std::move(e), tap});
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    double lastTime = 0;
    std::size_t lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto toks = tokenize(line);
        if (toks.empty()) {
            if (text.empty()) break;
            continue;
        }
        try {
            LineParser p(line, toks);
            if (p.at(0) == "dt") {
                p.expectCount(2, "dt SECONDS");
                if (script.frameTime) throw LineError{"dt given twice"};
                float dt = 0;
                if (!parseNumber(p.at(1), dt) || dt <= 0) throw LineError{"dt must be a positive number, not " + quoted(p.at(1))};
                script.frameTime = dt;
            } else if (p.at(0) == "frames") {
                if (p.count() < 2) throw LineError{"expected frames SECONDS..."};
                for (std::size_t i = 1; i < p.count(); ++i) {
                    float dt = 0;
                    if (!parseNumber(p.at(i), dt) || dt <= 0)
                        throw LineError{"frame times must be positive numbers, not " + quoted(p.at(i))};
                    script.frameTimes.push_back(dt);
                }
            } else {
                std::string_view ts = p.at(0);
                bool relative = ts.front() == '+';
                double t = 0;
                if (!parseNumber(ts, t)) throw LineError{"bad time " + quoted(ts)};
                if (relative) t += lastTime;
                if (t < 0) throw LineError{"time must not be negative, not " + quoted(ts)};
                checkTime(t, ts);
                if (p.count() < 2) throw LineError{"missing event after the time"};
                parseEvent(p, t, script.events);
                lastTime = t;
            }
        } catch (const LineError& e) {
            error = "line " + std::to_string(lineNo) + ": " + e.text;
            return std::nullopt;
        }
        if (text.empty()) break;
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const TimedInput& a, const TimedInput& b) { return a.time < b.time; });
    error.clear();
    return script;
}

// Appends each part in turn. Chains of `"text" + std::string` trip a false -Wrestrict in GCC 12 at -O3.
template <class... Parts>
void append(std::string& out, const Parts&... parts) {
    (out.append(std::string_view(parts)), ...);
}

std::string InputScript::format() const {
    using T = InputEvent::Type;
    std::string out = "# Ashgrove input (see docs/input-scripts.md)\n";
    if (frameTime) append(out, "dt ", num(*frameTime), "\n");
    for (std::size_t i = 0; i < frameTimes.size(); i += 10) {
        out += "frames";
        for (std::size_t j = i; j < frameTimes.size() && j < i + 10; ++j) append(out, " ", num(frameTimes[j]));
        out += "\n";
    }
    for (const TimedInput& ti : events) {
        const InputEvent& e = ti.event;
        append(out, num(ti.time), " ");
        switch (e.type) {
            case T::KeyDown: append(out, ti.tap ? "tap " : "down ", keyName(e.key)); break;
            case T::KeyUp: append(out, "up ", keyName(e.key)); break;
            case T::Axis: append(out, "axis ", e.axis, " ", num(e.value)); break;
            case T::MouseMove: append(out, "at ", num(e.vec.x), " ", num(e.vec.y)); break;
            case T::MouseDelta: append(out, "mouse ", num(e.vec.x), " ", num(e.vec.y)); break;
            case T::MouseDown: append(out, "button ", std::to_string(e.button), " down"); break;
            case T::MouseUp: append(out, "button ", std::to_string(e.button), " up"); break;
            case T::Pointer:
                append(out, "pointer ", pointerTypeName(e.pointer.type), " ", std::to_string(e.pointer.pointerId), " ",
                       num(e.pointer.position.x), " ", num(e.pointer.position.y));
                break;
            case T::FocusLost: out += "focus lost"; break;
        }
        out += "\n";
    }
    return out;
}

void InputScriptPlayer::feed(Input& input, double now) {
    for (Key k : pendingUps_) input.keyEvent(k, false);
    pendingUps_.clear();
    const auto& events = script_.events;
    while (next_ < events.size() && events[next_].time <= now + kTimeTolerance) {
        const TimedInput& ti = events[next_++];
        input.feed(ti.event);
        if (ti.tap) pendingUps_.push_back(ti.event.key);
    }
}

void InputRecorder::attach(Input& input) {
    detach();
    input_ = &input;
    input.setObserver([this](const InputEvent& e) {
        // Stamps never go back, so the recording stays sorted even if a caller's clock does.
        double t = script_.events.empty() ? now_ : std::max(now_, script_.events.back().time);
        script_.events.push_back({t, e});
    });
}

void InputRecorder::detach() {
    if (input_) input_->setObserver(nullptr);
    input_ = nullptr;
}

bool InputRecorder::save(const std::string& file, std::string& error) const {
    return files::writeReplacing(file, script_.format(), error);
}

}  // namespace ash
