#pragma once
// The program-wide audio service: owns the sound device and updates every playing source in
// the present step of each frame. Without a usable device a silent backend takes over by
// itself; sources keep time the same way with either.
#include <ash/core/Math.h>
#include <ash/core/Runtime.h>

#include <memory>
#include <string>
#include <vector>

namespace ash::audio {

class AudioSource;
class AudioListener;
class Backend;

enum class BackendChoice {
    Auto,    // OpenAL Soft when a device opens, else silent
    OpenAL,  // OpenAL Soft or, when no device opens, silent (with an error in the log)
    Silent,  // never touch a device
};

struct AudioOptions {
    BackendChoice backend = BackendChoice::Auto;
    std::string device;  // OpenAL device name; empty: the system default
};

class AudioSystem final : public RuntimeService {
public:
    AudioSystem(Runtime& rt, const AudioOptions& options = {});
    ~AudioSystem() override;

    void run(Phase phase, float dt) override;
    int order() const override { return 100; }  // after rendering

    // Advances the sources' clocks by dt real seconds and sends their state to the device.
    void update(float dt);

    bool silent() const;
    const std::string& backendName() const { return backendName_; }
    std::size_t sourceCount() const { return sources_.size(); }
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    // Engine side, used by the components.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void start(AudioSource& s);
    void stopVoice(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);

private:
    struct Ears {
        Vec3 position{0};
        Quat inverse{1, 0, 0, 0};
    };
    Ears ears() const;
    void send(AudioSource& s, const Ears& e, bool restart);

    std::unique_ptr<Backend> backend_;
    std::string backendName_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace ash::audio
