/*
 * Plays voices through OpenAL sources, on an output device or on a loopback device that renders
 * into captured_. Open and OpenLoopback create the device and context and share Init; a failure at
 * any stage returns null, and the destructor cleans up what was made. Start joins a pooled source,
 * a cached buffer of the clip and an id into a voice, Update sends changed settings, and Release
 * returns source and id for reuse. The al* calls act on the current context, so the one set in
 * Init must stay current while the backend is in use.
 */
#include "engine/audio/OpenALBackend.hpp"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMath.hpp"
#include "engine/core/Log.hpp"

namespace rw {

// Keeps the OpenAL types out of the class's own declaration. The loopback and EFX entry points are
// extensions looked up at run time, so they stay null until found.
struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool efx = false;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;

    struct Slot {  // a pooled OpenAL source and its filter (0 until first needed)
        ALuint source = 0;
        ALuint filter = 0;
    };
    std::vector<Slot> pool;

    // One clip's uploads, each made when first needed. The weak pointer lets the cache notice that
    // a clip is gone without keeping it alive.
    struct Buffers {
        std::weak_ptr<const AudioClip> clip;
        ALuint stereo = 0;  // 2D playback
        ALuint mono = 0;    // 3D playback
    };
    std::unordered_map<uint64_t, Buffers> buffers;  // by clip instance id
};

// The shared pointer keeps the clip alive while the voice exists, so its buffers are not purged
// while a source uses them. `applied` holds the settings last passed to Apply, against which the
// next ones are compared.
struct OpenALAudioBackend::Voice {
    Impl::Slot slot;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings applied;
    bool spatial = false;
    bool started = false;  // alSourcePlay has been called since the voice was (re)loaded
    float pendingOffset = 0;
};

namespace {

// alGetError returns the stored error and clears it, so a report may stem from any al* call since
// the last check. The log key includes `what`, so a fault that recurs each frame is logged once
// per place.
void CheckAl(const char* what) {
    const ALenum e = alGetError();
    if (e != AL_NO_ERROR)
        Log::Once(LogLevel::Warning, std::string("audio-al-error:") + what,
                  std::string("Audio: OpenAL error ") + std::to_string(e) + " in " + what);
}

ALint State(ALuint source) {
    ALint s = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &s);
    return s;
}

std::vector<int16_t> ToPcm(const std::vector<float>& in) {
    std::vector<int16_t> out(in.size());
    // Clamped before scaling, because a sample beyond full scale would not fit in 16 bits. 1.0
    // becomes 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace

OpenALAudioBackend::OpenALAudioBackend() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const std::string& device, std::string* error) {
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->impl_->device = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!b->impl_->device) {
        if (error) *error = device.empty() ? "no output device" : "output device \"" + device + "\" did not open";
        return nullptr;
    }
    b->impl_->context = alcCreateContext(b->impl_->device, nullptr);
    // A failed context creation is caught in Init, which tests for null. Returning null here
    // destroys `b`, and that closes the device.
    if (!b->Init(error)) return nullptr;
    return b;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(int frequency, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    Impl& im = *b->impl_;
    // Looked up on the null device, since these functions are needed before any device exists.
    im.loopbackOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    im.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!im.loopbackOpen || !im.render) {
        if (error) *error = "OpenAL loopback functions are missing";
        return nullptr;
    }
    im.device = im.loopbackOpen(nullptr);
    if (!im.device) {
        if (error) *error = "the OpenAL loopback device did not open";
        return nullptr;
    }
    // Key and value pairs ending in 0. Stereo float is the layout RenderFrames relies on when it
    // reserves two floats per frame, so the two must change together.
    const ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    im.context = alcCreateContext(im.device, attrs);
    // Set before Init, which would otherwise ask the device for its frequency and overwrite the
    // requested one.
    b->loopback_ = true;
    b->frequency_ = frequency;
    if (!b->Init(error)) return nullptr;
    return b;
}

bool OpenALAudioBackend::Init(std::string* error) {
    Impl& im = *impl_;
    if (!im.context || !alcMakeContextCurrent(im.context)) {
        if (error) *error = "the OpenAL context could not be created";
        return false;  // the destructor closes the device
    }
    if (const ALCchar* name = alcGetString(im.device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
    if (!loopback_) {
        ALCint f = 0;
        alcGetIntegerv(im.device, ALC_FREQUENCY, 1, &f);
        frequency_ = f;
    }
    alDistanceModel(AL_NONE);  // roll-off is computed by the sources
    alDopplerFactor(0.0f);     // and so is doppler
    im.efx = alcIsExtensionPresent(im.device, "ALC_EXT_EFX") == ALC_TRUE;
    if (im.efx) {
        im.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        im.deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        im.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        im.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        // EFX counts as present only if all four functions were found; the other methods test this
        // flag alone before calling them.
        im.efx = im.genFilters && im.deleteFilters && im.filteri && im.filterf;
    }
    // Discards errors left by the setup, so the first CheckAl does not report them.
    alGetError();
    return true;
}

// The order follows what depends on what. Releasing the voices moves their sources into the pool
// and detaches their buffers, the pool's sources and filters go next, then the buffers, which
// OpenAL refuses to delete while a source uses them. The context must be current for all of this
// and is unset before it is destroyed; the device closes last. With no context, only the device is
// left to close.
OpenALAudioBackend::~OpenALAudioBackend() {
    Impl& im = *impl_;
    if (im.context) {
        alcMakeContextCurrent(im.context);
        for (VoiceId id = 1; id <= voices_.size(); ++id) Release(id);
        for (auto& s : im.pool) {
            alDeleteSources(1, &s.source);
            if (s.filter) im.deleteFilters(1, &s.filter);
        }
        for (auto& [id, b] : im.buffers) {
            if (b.stereo) alDeleteBuffers(1, &b.stereo);
            if (b.mono) alDeleteBuffers(1, &b.mono);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(im.context);
    }
    if (im.device) alcCloseDevice(im.device);
}

bool OpenALAudioBackend::hasEfx() const { return impl_->efx; }

// Ids are index plus one. A released slot holds a null pointer, so a stale id yields null until
// the id is handed out again.
OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId id) {
    if (id == 0 || id > voices_.size()) return nullptr;
    return voices_[id - 1].get();
}
const OpenALAudioBackend::Voice* OpenALAudioBackend::Get(VoiceId id) const {
    return const_cast<OpenALAudioBackend*>(this)->Get(id);
}

// Returns the clip's buffer for 2D or 3D use, uploading it on the first request. OpenAL positions
// mono buffers but plays stereo ones unpanned, hence the two versions. Samples are copied at
// upload, so later changes to the clip's data do not reach a cached buffer.
unsigned OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip, bool spatial) {
    auto& entry = impl_->buffers[clip->InstanceId()];
    // A default weak pointer counts as expired, so an entry just created by the lookup takes this
    // path too, with no buffers to delete.
    if (entry.clip.expired()) {  // a new clip, or an id whose clip is gone
        if (entry.stereo) alDeleteBuffers(1, &entry.stereo);
        if (entry.mono) alDeleteBuffers(1, &entry.mono);
        entry = Impl::Buffers{clip, 0, 0};
    }
    ALuint& buf = spatial ? entry.mono : entry.stereo;
    if (buf) return buf;
    const auto& d = clip->data();
    const size_t frames = static_cast<size_t>(clip->samples());
    std::vector<float> shaped;
    if (spatial) {
        if (clip->channels() == 1) {
            shaped = d;
        } else {
            shaped.resize(frames);
            // The average of both channels cannot exceed full scale if neither does: 0.8 and 0.4
            // give 0.6.
            for (size_t i = 0; i < frames; ++i) shaped[i] = 0.5f * (d[2 * i] + d[2 * i + 1]);
        }
    } else {
        if (clip->channels() == 2) {
            shaped = d;
        } else {
            shaped.resize(frames * 2);
            for (size_t i = 0; i < frames; ++i) shaped[2 * i] = shaped[2 * i + 1] = d[i];
        }
    }
    if (shaped.empty()) shaped.assign(spatial ? 1 : 2, 0.0f);  // OpenAL wants at least one frame
    const auto pcm = ToPcm(shaped);
    alGenBuffers(1, &buf);
    alBufferData(buf, spatial ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    CheckAl("alBufferData");
    return buf;
}

// Sends settings to the source, skipping those that match v.applied. `force` sends them all, which
// is needed after loading a voice, because a pooled source still carries values from its previous
// one.
void OpenALAudioBackend::Apply(Voice& v, const VoiceSettings& s, bool force) {
    Impl& im = *impl_;
    const ALuint src = v.slot.source;
    const VoiceSettings& a = v.applied;
    float gain = std::clamp(s.gain, 0.0f, 1.0f);
    // Without EFX a filter cannot shape the spectrum, so the whole sound is made quieter by the
    // filter's response at one probe frequency. With both filters on, the two factors multiply.
    if (!im.efx) {
        if (s.filter.lowPass)
            gain *= AudioMath::LowPassResponse(s.filter.lowPassCutoff, AudioMath::kFallbackFilterProbe);
        if (s.filter.highPass)
            gain *= AudioMath::HighPassResponse(s.filter.highPassCutoff, AudioMath::kFallbackFilterProbe);
    }
    if (force || gain != a.gain || s.filter != a.filter) alSourcef(src, AL_GAIN, gain);
    if (force || s.pitch != a.pitch) alSourcef(src, AL_PITCH, std::max(s.pitch, 0.0f));
    if (force || s.loop != a.loop) alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (force || s.spatial != a.spatial || s.position != a.position) {
        if (s.spatial) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            // Z changes sign here and in SetListener, because OpenAL's coordinates are
            // right-handed. Flipping just one of the two would swap front and back.
            alSource3f(src, AL_POSITION, s.position.x, s.position.y, -s.position.z);
        } else {
            // Relative to the listener at offset zero, so a 2D voice stays put however the
            // listener moves.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
        }
    }
    if (im.efx && (force || s.filter != a.filter)) {
        const VoiceFilter& f = s.filter;
        if (!f.lowPass && !f.highPass) {
            alSourcei(src, AL_DIRECT_FILTER, AL_FILTER_NULL);
        } else {
            // Created on first use and kept in the slot, so it returns to the pool with the source
            // and serves later voices.
            if (!v.slot.filter) im.genFilters(1, &v.slot.filter);
            const ALuint flt = v.slot.filter;
            const float hf = AudioMath::LowPassGainHF(f.lowPassCutoff);
            const float lf = AudioMath::HighPassGainLF(f.highPassCutoff);
            // A source takes one direct filter, so low-pass and high-pass together become a single
            // band-pass with both gains.
            if (f.lowPass && f.highPass) {
                im.filteri(flt, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
                im.filterf(flt, AL_BANDPASS_GAIN, 1.0f);
                im.filterf(flt, AL_BANDPASS_GAINHF, hf);
                im.filterf(flt, AL_BANDPASS_GAINLF, lf);
            } else if (f.lowPass) {
                im.filteri(flt, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
                im.filterf(flt, AL_LOWPASS_GAIN, 1.0f);
                im.filterf(flt, AL_LOWPASS_GAINHF, hf);
            } else {
                im.filteri(flt, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
                im.filterf(flt, AL_HIGHPASS_GAIN, 1.0f);
                im.filterf(flt, AL_HIGHPASS_GAINLF, lf);
            }
            alSourcei(src, AL_DIRECT_FILTER, static_cast<ALint>(flt));  // attaching copies the parameters
        }
    }
    v.applied = s;
    CheckAl("voice update");
}

// Returns 0 for a null clip or when OpenAL grants no further source. Both exits come before an id
// is taken, so a failure leaves voices_, free_ and live_ untouched.
VoiceId OpenALAudioBackend::Start(std::shared_ptr<const AudioClip> clip, float offset, const VoiceSettings& settings,
                                  bool paused) {
    if (!clip) return 0;
    Impl& im = *impl_;
    Impl::Slot slot;
    if (!im.pool.empty()) {
        slot = im.pool.back();
        im.pool.pop_back();
    } else {
        // Clears older errors, so the check below judges alGenSources alone.
        alGetError();
        alGenSources(1, &slot.source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Once(LogLevel::Warning, "audio-no-voice", "Audio: out of voices, a sound is skipped");
            return 0;
        }
    }
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    // Voices are held by pointer, so a Voice reference stays valid when voices_ grows.
    voices_[id - 1] = std::make_unique<Voice>();
    Voice& v = *voices_[id - 1];
    v.slot = slot;
    v.clip = std::move(clip);
    v.spatial = settings.spatial;
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip, v.spatial)));
    Apply(v, settings, true);
    v.pendingOffset = std::clamp(offset, 0.0f, v.clip->length());
    if (v.pendingOffset > 0) alSourcef(slot.source, AL_SEC_OFFSET, v.pendingOffset);
    if (!paused) {
        alSourcePlay(slot.source);
        v.started = true;
    }
    CheckAl("voice start");
    ++live_;
    return id;
}

void OpenALAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    Voice* v = Get(voice);
    if (!v) return;
    if (settings.spatial != v->spatial) {
        // 2D and 3D play different copies of the clip: reload at the same position.
        const float at = Time(voice);
        const bool playing = State(v->slot.source) == AL_PLAYING;
        // OpenAL rejects a buffer change on a playing or paused source, so the source is rewound
        // first.
        alSourceRewind(v->slot.source);
        alSourcei(v->slot.source, AL_BUFFER, static_cast<ALint>(BufferFor(v->clip, settings.spatial)));
        v->spatial = settings.spatial;
        v->started = false;
        Apply(*v, settings, true);
        v->pendingOffset = at;
        alSourcef(v->slot.source, AL_SEC_OFFSET, at);
        if (playing) {
            alSourcePlay(v->slot.source);
            v->started = true;
        }
        CheckAl("voice reload");
        return;
    }
    Apply(*v, settings, false);
}

// Works from the source's actual state, so repeating a call changes nothing. A voice in AL_STOPPED
// is left alone: unpausing does not replay a sound that has ended.
void OpenALAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Get(voice);
    if (!v) return;
    const ALint state = State(v->slot.source);
    if (paused) {
        if (state == AL_PLAYING) alSourcePause(v->slot.source);
    } else if (state == AL_PAUSED || state == AL_INITIAL) {
        alSourcePlay(v->slot.source);
        v->started = true;
    }
}

void OpenALAudioBackend::Seek(VoiceId voice, float seconds) {
    Voice* v = Get(voice);
    if (!v) return;
    const float t = std::clamp(seconds, 0.0f, v->clip->length());
    // After the rewind the voice no longer counts as finished, but it stays silent until
    // SetPaused(voice, false) plays it.
    if (State(v->slot.source) == AL_STOPPED) {  // ended: load it again at the new position
        alSourceRewind(v->slot.source);
        v->started = false;
    }
    v->pendingOffset = t;
    alSourcef(v->slot.source, AL_SEC_OFFSET, t);
    CheckAl("voice seek");
}

void OpenALAudioBackend::Release(VoiceId voice) {
    Voice* v = Get(voice);
    if (!v) return;
    const ALuint src = v->slot.source;
    // Stopped first so the buffer can be detached; a buffer still attached could not be deleted
    // once the clip is gone.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
    if (impl_->efx) alSourcei(src, AL_DIRECT_FILTER, AL_FILTER_NULL);
    impl_->pool.push_back(v->slot);
    voices_[voice - 1].reset();
    free_.push_back(voice);
    --live_;
}

bool OpenALAudioBackend::Finished(VoiceId voice) const {
    const Voice* v = Get(voice);
    // AL_STOPPED alone is not enough: a pooled source can still be in that state from its previous
    // voice, so `started` must confirm that this one has played.
    return v && v->started && State(v->slot.source) == AL_STOPPED;
}

float OpenALAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Get(voice);
    if (!v) return 0;
    // Before the first play the source has no running position, so the requested offset is
    // reported.
    if (!v->started) return v->pendingOffset;
    if (State(v->slot.source) == AL_STOPPED) return v->clip->length();
    ALfloat t = 0;
    alGetSourcef(v->slot.source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenALAudioBackend::SetListener(const ListenerPose& p) {
    alListener3f(AL_POSITION, p.position.x, p.position.y, -p.position.z);
    // Zero because doppler is already part of the pitch the sources send.
    alListener3f(AL_VELOCITY, 0, 0, 0);
    // OpenAL expects the forward vector first, then up, with Z flipped as for positions.
    const ALfloat orientation[6] = {p.forward.x, p.forward.y, -p.forward.z, p.up.x, p.up.y, -p.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::RenderFrames(int frames) {
    if (!loopback_ || frames <= 0) return;
    const size_t at = captured_.size();
    captured_.resize(at + static_cast<size_t>(frames) * 2);
    // `frames` counts stereo pairs, so twice as many floats are written. The address is taken
    // after the resize, which may move the storage.
    impl_->render(impl_->device, captured_.data() + at, frames);
}

void OpenALAudioBackend::Advance(float seconds) {
    if (loopback_) {
        // Carries the fraction of a frame over, so rounding does not build up against the clock.
        // At 48000 Hz, steps of 0.0101 s need 484.8 frames: the first renders 484 and keeps 0.8,
        // the second has 485.6, renders 485 and keeps 0.6.
        renderCarry_ += static_cast<double>(std::max(seconds, 0.0f)) * frequency_;
        const int frames = static_cast<int>(renderCarry_);
        renderCarry_ -= frames;
        RenderFrames(frames);
    }
    // Dead clips are looked for once in 300 calls, so a buffer can outlive its clip by that long.
    if (++framesSincePurge_ >= 300) {
        framesSincePurge_ = 0;
        PurgeBuffers();
    }
}

void OpenALAudioBackend::PurgeBuffers() {
    // A clip nobody holds any more has no voice either (voices hold their clip).
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->second.clip.expired()) {
            if (it->second.stereo) alDeleteBuffers(1, &it->second.stereo);
            if (it->second.mono) alDeleteBuffers(1, &it->second.mono);
            // erase returns the next entry, so the iterator advances by hand only in the other
            // branch.
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rw
