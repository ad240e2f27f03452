/*
 * Ignores voice calls, so play state, timing and captions still work without sound, since the
 * sources and AudioSystem keep them. Voice numbers count up from 0 and are not reused.
 */
#include "Backend.h"

namespace ash::audio {

namespace {

class SilentBackend final : public Backend {
public:
    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }
    int createVoice() override { return next_++; }
    void destroyVoice(int) override {}
    void start(int, const std::shared_ptr<AudioClip>&, const VoiceParams&) override {}
    void stop(int) override {}
    void update(int, const VoiceParams&) override {}

private:
    int next_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace ash::audio
