// OpenAL Soft backend, on the default (or a named) output device, or on a
// loopback device that renders into memory in step with the frame clock (used
// by tests to measure what would have been heard).
//
// Conventions:
// - The world is left-handed (+X right, +Y up, +Z forward) and OpenAL's
//   panning is right-handed, so every position and direction goes to OpenAL
//   with Z negated.
// - OpenAL's own distance model and doppler are off: gains and pitches arrive
//   already rolled off and shifted, so both backends agree.
// - A 2D voice plays a stereo copy of the clip (mono duplicated to both
//   channels), heard at full level on each speaker; a 3D voice plays a mono copy
//   (stereo mixed down) so it can be panned.
// - Filters use EFX when the device has it: a low-pass becomes OpenAL's high
//   shelf at 5 kHz with the gain a first-order low-pass at that cut-off would
//   have there; a high-pass becomes the low shelf at 250 Hz likewise; both
//   together form a band-pass. Without EFX each filter scales the voice's gain
//   by its first-order response at 1 kHz.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace rw {

class OpenALAudioBackend final : public AudioBackend {
public:
    // Open an output device ("" for the default); null with `error` set when none opens.
    static std::unique_ptr<OpenALAudioBackend> Open(const std::string& device, std::string* error = nullptr);
    // Open a stereo float loopback device at `frequency` Hz; every Advance renders
    // that much time into the capture buffer.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(int frequency, std::string* error = nullptr);
    ~OpenALAudioBackend() override;

    const char* Name() const override { return loopback_ ? "OpenAL loopback" : "OpenAL"; }
    bool makesSound() const override { return true; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, float offset, const VoiceSettings& settings,
                  bool paused) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Seek(VoiceId voice, float seconds) override;
    void Release(VoiceId voice) override;
    bool Finished(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t voiceCount() const override { return live_; }
    void SetListener(const ListenerPose& pose) override;
    void Advance(float seconds) override;

    const std::string& deviceName() const { return deviceName_; }
    bool hasEfx() const;
    bool loopback() const { return loopback_; }
    int outputFrequency() const { return frequency_; }
    // Loopback only: interleaved stereo samples rendered so far.
    const std::vector<float>& captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }
    // Loopback only: render this many sample frames now (appended to the capture).
    void RenderFrames(int frames);

private:
    struct Impl;
    struct Voice;
    OpenALAudioBackend();
    bool Init(std::string* error);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip, bool spatial);
    void Apply(Voice& v, const VoiceSettings& s, bool force);
    void PurgeBuffers();
    Voice* Get(VoiceId id);
    const Voice* Get(VoiceId id) const;

    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<VoiceId> free_;
    size_t live_ = 0;
    bool loopback_ = false;
    int frequency_ = 0;
    double renderCarry_ = 0;
    int framesSincePurge_ = 0;
    std::string deviceName_;
    std::vector<float> captured_;
};

}  // namespace rw
