#include <ash/anim/AnimationClip.h>

#include <ash/files/JsonNumber.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <fmt/format.h>

namespace ash::anim {

Curve::Curve(std::string p, CurveTarget t, int w) : path(std::move(p)), target(t), width(w) {}

void Curve::addKey(float time, std::span<const float> value) {
    auto it = std::lower_bound(times_.begin(), times_.end(), time);
    auto i = static_cast<std::size_t>(it - times_.begin());
    float v[4] = {0, 0, 0, 0};
    for (int k = 0; k < width && k < static_cast<int>(value.size()); ++k) v[k] = value[k];
    if (it != times_.end() && *it == time) {
        std::copy(v, v + width, values_.begin() + static_cast<std::ptrdiff_t>(i * width));
        return;
    }
    times_.insert(it, time);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(i * width), v, v + width);
}

void Curve::addKey(float time, Quat q) {
    q = glm::normalize(q);
    const float v[4] = {q.w, q.x, q.y, q.z};
    addKey(time, std::span<const float>(v, 4));
}

std::size_t Curve::locate(float t, float& f) const {
    f = 0;
    if (times_.size() < 2 || t <= times_.front()) return 0;
    if (t >= times_.back()) return times_.size() - 1;
    auto it = std::upper_bound(times_.begin(), times_.end(), t);
    std::size_t i = static_cast<std::size_t>(it - times_.begin()) - 1;
    float span = times_[i + 1] - times_[i];
    f = span > 0 ? (t - times_[i]) / span : 0;
    return i;
}

void Curve::sample(float t, float* out) const {
    if (times_.empty()) {
        std::fill(out, out + width, 0.0f);
        return;
    }
    float f;
    std::size_t i = locate(t, f);
    const float* a = &values_[i * width];
    if (f == 0) {
        std::copy(a, a + width, out);
        return;
    }
    const float* b = a + width;
    for (int k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
}

Quat Curve::sampleRotation(float t) const {
    if (times_.empty() || width != 4) return Quat(1, 0, 0, 0);
    float f;
    std::size_t i = locate(t, f);
    const float* a = &values_[i * 4];
    Quat qa(a[0], a[1], a[2], a[3]);
    if (f == 0) return qa;
    const float* b = a + 4;
    return glm::normalize(glm::slerp(qa, Quat(b[0], b[1], b[2], b[3]), f));
}

Curve& AnimationClip::position(std::string path) {
    return curves.emplace_back(std::move(path), CurveTarget::Position, 3);
}
Curve& AnimationClip::rotation(std::string path) {
    return curves.emplace_back(std::move(path), CurveTarget::Rotation, 4);
}
Curve& AnimationClip::scale(std::string path) {
    return curves.emplace_back(std::move(path), CurveTarget::Scale, 3);
}
Curve& AnimationClip::field(std::string path, std::string component, std::string fieldName, int width) {
    Curve& c = curves.emplace_back(std::move(path), CurveTarget::Field, std::clamp(width, 1, 4));
    c.component = std::move(component);
    c.field = std::move(fieldName);
    return c;
}

void AnimationClip::addEvent(float time, std::string method) {
    ClipEvent e{std::clamp(time, 0.0f, std::max(length, 0.0f)), std::move(method)};
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const ClipEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

// ---- JSON form ----------------------------------------------------------------------------

namespace {

using nlohmann::json;

std::string lower(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string stem(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}


// A JSON number that fits a float; anything else (text, 1e300, nan) is refused, never cast.
bool readFloat(const json& j, float& out) {
    const auto f = jsonnum::number<float>(j);
    if (f) out = *f;
    return f.has_value();
}

// Reads one curve; on failure returns false with `why` set.
bool readCurve(const json& j, AnimationClip& clip, std::string& why) {
    if (!j.is_object()) return why = "is not an object", false;
    if (j.contains("path") && !j["path"].is_string()) return why = "\"path\" must be a string", false;
    std::string path = j.value("path", std::string());
    if (!j.contains("property") || !j["property"].is_string()) return why = "has no \"property\"", false;
    std::string prop = j["property"].get<std::string>();
    bool euler = true;
    Curve* c = nullptr;
    std::string lp = lower(prop);
    if (lp == "position") {
        c = &clip.position(path);
    } else if (lp == "rotation") {
        c = &clip.rotation(path);
    } else if (lp == "quaternion") {  // keys [t, w, x, y, z]
        c = &clip.rotation(path);
        euler = false;
    } else if (lp == "scale") {
        c = &clip.scale(path);
    } else {
        auto dot = prop.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == prop.size())
            return why = "property \"" + prop + "\" is neither position, rotation, scale nor Kind.field", false;
        c = &clip.field(path, prop.substr(0, dot), prop.substr(dot + 1), 1);
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return why = "has no keys", false;
    const json& keys = j["keys"];
    std::size_t n = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const json& key = keys[k];
        if (!key.is_array() || key.size() < 2) return why = fmt::format("key {} is not [time, values...]", k), false;
        std::size_t vals = key.size() - 1;
        if (k == 0) n = vals;
        if (vals != n) return why = fmt::format("key {} has {} values, the first key has {}", k, vals, n), false;
        float v[4];
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (!key[i].is_number()) return why = fmt::format("key {} holds a non-number", k), false;
        }
        float t = 0;
        if (!readFloat(key[0], t) || t < 0) return why = fmt::format("key {} has a bad time", k), false;
        std::size_t want = c->target == CurveTarget::Field ? 0 : (c->target == CurveTarget::Rotation && !euler ? 4 : 3);
        if (want && vals != want) return why = fmt::format("key {} needs {} values", k, want), false;
        if (!want && vals > 4) return why = fmt::format("key {} has more than 4 values", k), false;
        for (std::size_t i = 0; i < vals; ++i) {
            if (!readFloat(key[i + 1], v[i])) return why = fmt::format("key {} holds a value that is not finite", k), false;
        }
        if (c->target == CurveTarget::Field) c->width = static_cast<int>(vals);
        if (c->target == CurveTarget::Rotation) {
            if (euler) {
                c->addEulerKey(t, Vec3(v[0], v[1], v[2]));
            } else {
                Quat q(v[0], v[1], v[2], v[3]);
                if (glm::length(q) < 1e-6f) return why = fmt::format("key {} is a zero quaternion", k), false;
                c->addKey(t, q);
            }
        } else {
            c->addKey(t, std::span<const float>(v, vals));
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::fromJson(std::string_view text, const std::string& path, std::string& error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: {}", path, why);
        return std::shared_ptr<AnimationClip>();
    };
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("a clip file holds one JSON object");

    auto clip = std::make_shared<AnimationClip>();
    clip->path = path;
    clip->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : stem(path);
    if (clip->name.empty()) return fail("the clip has an empty name");

    if (j.contains("wrap")) {
        if (!j["wrap"].is_string()) return fail("\"wrap\" must be \"once\", \"loop\" or \"clamp\"");
        std::string w = lower(j["wrap"].get<std::string>());
        if (w == "once") clip->wrap = WrapMode::Once;
        else if (w == "loop") clip->wrap = WrapMode::Loop;
        else if (w == "clamp") clip->wrap = WrapMode::Clamp;
        else return fail("\"wrap\" must be \"once\", \"loop\" or \"clamp\", not \"" + w + "\"");
    }

    if (j.contains("curves")) {
        if (!j["curves"].is_array()) return fail("\"curves\" must be a list");
        for (std::size_t i = 0; i < j["curves"].size(); ++i) {
            std::string why;
            if (!readCurve(j["curves"][i], *clip, why)) return fail(fmt::format("curve {}: {}", i, why));
        }
    }

    float last = 0;
    for (auto& c : clip->curves) last = std::max(last, c.lastTime());
    std::vector<ClipEvent> events;
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("\"events\" must be a list");
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            const json& e = j["events"][i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("method") ||
                !e["method"].is_string() || e["method"].get<std::string>().empty())
                return fail(fmt::format("event {} needs a \"time\" and a \"method\"", i));
            float t = 0;
            if (!readFloat(e["time"], t) || t < 0) return fail(fmt::format("event {} has a bad time", i));
            events.push_back({t, e["method"].get<std::string>()});
            last = std::max(last, t);
        }
    }

    if (j.contains("length")) {
        if (!j["length"].is_number()) return fail("\"length\" must be a number");
        if (!readFloat(j["length"], clip->length) || clip->length < 0) return fail("\"length\" must be 0 or more");
    } else {
        clip->length = last;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].time > clip->length)
            return fail(fmt::format("event {} at {} s lies past the clip's length {} s", i, events[i].time, clip->length));
        clip->addEvent(events[i].time, std::move(events[i].method));
    }
    return clip;
}

}  // namespace ash::anim
