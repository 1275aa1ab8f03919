// The silent backend: used headless and whenever no output device opens. It
// keeps each voice's play position (frame time times pitch, frozen while
// paused) and ends non-looping voices at the end of their clip, so game logic
// sees the same states it would with sound.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace rw {

class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool makesSound() const override { return false; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, float offset, const VoiceSettings& settings,
                  bool paused) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Seek(VoiceId voice, float seconds) override;
    void Release(VoiceId voice) override;
    bool Finished(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t voiceCount() const override { return live_; }
    void SetListener(const ListenerPose& pose) override { listener_ = pose; }
    void Advance(float seconds) override;

    // What the voice was last given (tests, debugging); null for an unknown id.
    const VoiceSettings* Settings(VoiceId voice) const;
    bool Paused(VoiceId voice) const;
    const ListenerPose& listener() const { return listener_; }

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double time = 0;
        bool paused = false;
        bool finished = false;
    };
    Voice* Get(VoiceId id);
    const Voice* Get(VoiceId id) const;
    std::vector<Voice> voices_;
    std::vector<VoiceId> free_;
    size_t live_ = 0;
    ListenerPose listener_;
};

}  // namespace rw
