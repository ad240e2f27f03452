#include "Scripts/KeyBindings.h"

#include <algorithm>

namespace ashgrove::KeyBindings {

const KeyAction* find(std::string_view action) {
    for (const KeyAction& a : kKeyActions)
        if (a.name == action) return &a;
    return nullptr;
}

bool bindable(ash::Key k) {
    using ash::Key;
    if (k >= Key::A && k <= Key::Num9) return true;
    if (k >= Key::F1 && k <= Key::F12) return true;
    switch (k) {
    case Key::Space:
    case Key::Backspace:
    case Key::LeftShift:
    case Key::RightShift:
    case Key::LeftCtrl:
    case Key::RightCtrl:
    case Key::LeftAlt:
    case Key::RightAlt: return true;
    default: return false;
    }
}

ash::Key boundKey(const ash::Prefs& p, const KeyAction& a) {
    const int stored = a.pref.read(p);
    if (stored <= int(ash::Key::Unknown) || stored >= int(ash::Key::Count)) return a.fallback();
    const auto k = ash::Key(stored);
    return bindable(k) ? k : a.fallback();
}

bool bind(ash::Prefs& p, const KeyAction& a, ash::Key k) {
    if (!bindable(k)) return false;
    const ash::Key old = boundKey(p, a);
    for (const KeyAction& other : kKeyActions)
        if (&other != &a && boundKey(p, other) == k) other.pref.write(p, int(old));
    a.pref.write(p, int(k));
    return true;
}

void reset(ash::Prefs& p) {
    for (const KeyAction& a : kKeyActions) a.pref.write(p, a.pref.fallback);
}

std::map<ash::Key, ash::Key> keyMap(const ash::Prefs& p) {
    std::map<ash::Key, ash::Key> map;
    // A default key that no action uses any more does nothing...
    for (const KeyAction& a : kKeyActions) map[a.fallback()] = ash::Key::Unknown;
    // ...and a bound key stands for its action's default key.
    for (const KeyAction& a : kKeyActions) map[boundKey(p, a)] = a.fallback();
    std::erase_if(map, [](const auto& kv) { return kv.first == kv.second; });
    return map;
}


namespace {

// The bindable keys the keyboard's driver names with an English word (its letters and digits
// print themselves), and that word.
struct Named {
    ash::Key key;
    const char* english;
};
constexpr Named kNamed[] = {
    {ash::Key::Space, ash::i18n::markc("key", "Space")},
    {ash::Key::Backspace, ash::i18n::markc("key", "Backspace")},
    {ash::Key::LeftShift, ash::i18n::markc("key", "Left Shift")},
    {ash::Key::RightShift, ash::i18n::markc("key", "Right Shift")},
    {ash::Key::LeftCtrl, ash::i18n::markc("key", "Left Ctrl")},
    {ash::Key::RightCtrl, ash::i18n::markc("key", "Right Ctrl")},
    {ash::Key::LeftAlt, ash::i18n::markc("key", "Left Alt")},
    {ash::Key::RightAlt, ash::i18n::markc("key", "Right Alt")},
};

}  // namespace

std::string caption(const ash::Input& in, ash::Key k) {
    std::string label = in.keyLabel(k);
    for (const Named& n : kNamed)
        // The driver's English word, or the game's own name when there is no driver (headless).
        if (n.key == k && (label == n.english || label == ash::keyName(k))) return ash::i18n::trc("key", n.english);
    return label;
}

}  // namespace ashgrove::KeyBindings

namespace ashgrove::PadBindings {

const char* buttonName(int button) {
    using ash::i18n::mark;
    switch (button) {
        case 0: return "A";
        case 1: return "B";
        case 2: return "X";
        case 3: return "Y";
        case 9: return mark("Left bumper");
        case 10: return mark("Right bumper");
        default: return "?";
    }
}

int bound(const ash::Prefs& p, const PadAction& a) {
    const int v = p.getInt(a.pref, a.fallback);
    return std::find(kPadButtons.begin(), kPadButtons.end(), v) != kPadButtons.end() ? v : a.fallback;
}

bool bind(ash::Prefs& p, const PadAction& a, int button) {
    if (std::find(kPadButtons.begin(), kPadButtons.end(), button) == kPadButtons.end()) return false;
    const int old = bound(p, a);
    for (const PadAction& other : kPadActions)
        if (&other != &a && bound(p, other) == button) p.setInt(other.pref, old);
    p.setInt(a.pref, button);
    return true;
}

void reset(ash::Prefs& p) {
    for (const PadAction& a : kPadActions) p.setInt(a.pref, a.fallback);
}

std::map<int, ash::Key> padMap(const ash::Prefs& p) {
    std::map<int, ash::Key> out;
    bool moved = false;
    for (const PadAction& a : kPadActions) {
        const int b = bound(p, a);
        out[b] = a.key;
        moved = moved || b != a.fallback;
    }
    if (!moved) out.clear();
    return out;
}

}  // namespace ashgrove::PadBindings
