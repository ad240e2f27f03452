#include "Scripts/Captions.h"

#include "Scripts/PrefKeys.h"

#include <ash/audio/Mixer.h>
#include <ash/i18n/Translation.h>
#include <ash/time/Time.h>
#include <ash/ui/Image.h>
#include <ash/ui/Text.h>

#include <algorithm>

namespace ashgrove {

void Captions::describe(ash::TypeBuilder<Captions>& t) {
    t.field("text", &Captions::text).field("plate", &Captions::plate).field("clipCaptions", &Captions::clipCaptions);
}

float Captions::sizeFactor(int subtitleSize) {
    static constexpr float kFactors[] = {0.8f, 1.0f, 1.3f};
    return kFactors[std::clamp(subtitleSize, 0, 2)];
}

void Captions::onCreate() {
    for (const std::string& entry : clipCaptions) {
        const auto bar = entry.find('|');
        if (bar == std::string::npos || bar == 0 || bar + 1 == entry.size()) {
            reportMissing("clipCaptions", "has an entry that is not \"clip|caption\"; it is left out");
            continue;
        }
        ash::audio::Mixer::setClipCaption(entry.substr(0, bar), entry.substr(bar + 1));
    }
}

void Captions::onFrame() {
    // Taken every frame, so sounds heard with subtitles off never show up later.
    auto posts = ash::audio::Mixer::takeCaptions();
    const float dt = time().unscaledDelta();
    for (Line& l : lines_) l.left -= dt;
    std::erase_if(lines_, [](const Line& l) { return l.left <= 0; });
    if (PrefKeys::Subtitles.on(prefs())) {
        for (auto& p : posts) {
            // The same sound again refreshes its line instead of repeating it.
            std::erase_if(lines_, [&](const Line& l) { return l.text == p.text; });
            lines_.push_back({std::move(p.text), std::max(p.seconds, kMinSeconds)});
        }
    } else {
        lines_.clear();
    }
    if (lines_.size() > kLines) lines_.erase(lines_.begin(), lines_.end() - kLines);

    if (!text) {
        reportMissing("text", "is not set; subtitles are not shown");
        return;
    }
    std::string shown;
    // Each caption is looked up on its own: the lines come and go independently.
    for (const Line& l : lines_) shown += (shown.empty() ? "" : "\n") + ash::i18n::tr(l.text);
    text->text = shown;
    text->translate = false;
    if (baseFontSize_ <= 0) baseFontSize_ = text->fontSize;
    text->fontSize = baseFontSize_ * sizeFactor(PrefKeys::SubtitleSize.read(prefs()));
    if (auto* p = plate.get()) p->setEnabled(!shown.empty() && PrefKeys::SubtitleBack.on(prefs()));
}

}  // namespace ashgrove
