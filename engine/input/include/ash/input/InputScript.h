#pragma once
// Timed input as text, for scripted runs and for recording/replaying any run.
// The format is in docs/input-scripts.md. In short, one event per line, times in seconds of
// unscaled time since the run began:
//   # comment
//   dt 0.016666          (frame time for headless runs; recordings write it)
//   frames 0.0171 0.0165 (a recorded run's own frame times, in order; any number of such lines)
//   0.0  down W
//   1.0  up W
//   1.0  tap E           (down now, up one frame later)
//   1.5  axis Horizontal 0.5
//   2.0  mouse 10 -5     (mouse motion in pixels, x right, y up)
//   2.0  button 0 down   (mouse button 0 left, 1 right, 2 middle; down|up)
//   2.5  pointer press 0 100 200   (press|drag|release, pointer id, x, y from bottom-left)
//   3.0  at 640 360      (mouse position)
// Also: "0 hold W 1" (down at 0, up at 1), "+0.5 tap E" (0.5 s after the previous line's time),
// and "# ..." after an event. Lines may come in any order; events are sorted by time, stably.
#include <ash/input/Input.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ash {

struct TimedInput {
    double time;
    InputEvent event;
    bool tap = false;  // a KeyDown whose release the player sends one frame later
};

struct InputScript {
    std::optional<float> frameTime;  // from a "dt" line
    std::vector<float> frameTimes;   // from "frames" lines: the frame times of a recorded run
    std::vector<TimedInput> events;  // sorted by time, stable

    // A game hour recorded at 240 fps stays well under this; a larger file is refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    // Parses the text; on a bad line returns nullopt and sets `error` to "line N: ...".
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    std::string format() const;  // the same text format, parse(format()) gives back the script
};

// Plays a script into an Input: before each frame, feed(input, unscaledNow) queues the events
// whose time has come ("tap" releases on the following frame).
class InputScriptPlayer {
public:
    // Events this close to a frame's time belong to that frame, so times that went through text
    // and back, or were summed in another order, still land on the frame they were recorded on.
    static constexpr double kTimeTolerance = 1e-6;

    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    void feed(Input& input, double now);
    bool finished() const { return next_ >= script_.events.size() && pendingUps_.empty(); }
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::vector<Key> pendingUps_;
};

// Records every event fed into an Input, stamped with the time of the frame it arrived for.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder() { detach(); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void attach(Input& input);  // replaces the input's observer; the recorder must outlive it or detach
    void detach();
    void setTime(double now) { now_ = now; }  // call before feeding a frame's events
    void setFrameTime(float dt) { script_.frameTime = dt; }
    // Records one frame's time, so a run with varying frame times (a window) replays exactly.
    void addFrame(float dt) { script_.frameTimes.push_back(dt); }
    const InputScript& script() const { return script_; }
    // Writes script().format() to `file`; on failure returns false with `error` set and leaves no
    // partly written file behind.
    bool save(const std::string& file, std::string& error) const;

private:
    InputScript script_;
    double now_ = 0;
    Input* input_ = nullptr;
};

}  // namespace ash
