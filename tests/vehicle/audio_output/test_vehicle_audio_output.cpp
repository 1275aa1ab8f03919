// What a car's engine sounds like through OpenAL's wave-file writer: the
// engine layer is heard, and its pitch follows the engine speed. A binary of
// its own, because the writer has to be chosen before OpenAL first starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sndfile.h>
#include <unistd.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/audio/AudioTestUtil.hpp"
#include "tests/support/PackageTestEnv.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using namespace rw::audiotest;

namespace {

// OpenAL Soft reads its configuration at its first call: the wave-file driver
// and the file it writes are named here, before any test runs.
struct WaveDriverSetup {
    std::filesystem::path dir, wav;
    WaveDriverSetup() {
        dir = std::filesystem::temp_directory_path() / ("roadwend-car-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        wav = dir / "out.wav";
        const auto conf = dir / "alsoft.conf";
        std::ofstream(conf) << "[general]\nchannels = stereo\nfrequency = 48000\nsample-type = float32\n"
                            << "[wave]\nfile = " << wav.string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveDriverSetup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
const WaveDriverSetup g_waveDriver;

// Holds the engine speed and the throttle where the test puts them, after the root's own step.
class EngineSpeedHolder : public rw::Component {
    RW_TYPE(EngineSpeedHolder, rw::Component)
public:
    float rpm = 2000;
    void OnPhysicsStep() override {
        auto* car = GetComponent<ZEVO_CarController>();
        car->engineRPM = rpm;
        car->throttleInput_V = 1;
    }
};

}  // namespace

RW_REGISTER(EngineSpeedHolder, t) { t.Order(100); }

TEST(CarAudioOutput, EngineLoopIsHeardAndRisesInPitchWithTheEngineSpeed) {
    rwtest::PackageTestEnv env({.dataDirPrefix = "roadwend_car_audio_"});
    env.SetUp();
    {
        rw::Engine engine(rw::EngineConfig{.headless = true, .frameLength = 1.0f / 60.0f});
        rw::AudioListener::pause = false;
        rw::AudioListener::volume = 1.0f;
        auto sys = std::make_unique<rw::AudioSystem>(rw::AudioOptions{.backend = rw::AudioBackendKind::OpenAL});
        rw::AudioSystem* audio = sys.get();
        engine.AddSubsystem(std::move(sys));
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        ASSERT_TRUE(audio->soundOn()) << "OpenAL's wave-file driver did not open";
        rwtest::MakeFloor();
        rw::SceneObject::Create("Listener")->AddComponent<rw::AudioListener>()->transform().SetPosition({0, 1, 0});

        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
        ASSERT_TRUE(tmpl);
        rw::SceneObject* car = rw::Instantiate(*tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
        auto* holder = car->AddComponent<EngineSpeedHolder>();
        ZEVO_Audio* sound = car->GetComponent<ZEVO_CarController>()->Audio();
        ASSERT_TRUE(sound);
        // One layer of a plain single-cylinder loop firing at 50 Hz: pitch 1 at
        // 2000 rpm and 2 at 4000 rpm, the same level at both; nothing else sounds.
        ZEVO_Audio::EngineSound layer;
        layer.audioClipOn = rw::AudioClip::Combustion("test_engine", 50, 1.0f, 1, 1.0f, 0.0f, 0.0f);
        layer.minRPM = 1000;
        layer.maxRPM = 5000;
        layer.minPitch = 0.5f;
        layer.maxPitch = 2.5f;
        sound->engineSounds = {layer};
        sound->engineStart.audioClips = nullptr;
        sound->reverseSound.audioClips = nullptr;
        sound->windSound.audioClips = nullptr;
        sound->brakeSound.audioClips = nullptr;
        sound->gearboxSound.audioClips.clear();

        auto runFor = [&](std::chrono::milliseconds span) {
            const auto end = std::chrono::steady_clock::now() + span;
            while (std::chrono::steady_clock::now() < end) {
                engine.Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        runFor(std::chrono::milliseconds(800));
        holder->rpm = 4000;
        runFor(std::chrono::milliseconds(800));
    }  // closing the device finishes the file
    env.TearDown();

    SF_INFO info{};
    SNDFILE* f = sf_open(g_waveDriver.wav.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << "no wave file was written";
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);
    ASSERT_EQ(info.channels, 2);
    const int rate = info.samplerate;
    const auto left = Channel(samples, 2, 0);
    size_t first = 0, last = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > 0.02f) {
            if (!first) first = i;
            last = i;
        }
    const size_t ms = static_cast<size_t>(rate / 1000);
    ASSERT_GT(last - first, 1200 * ms) << "the engine was not heard for long enough";
    auto window = [&](size_t from) {
        return std::vector<float>(left.begin() + static_cast<std::ptrdiff_t>(from),
                                  left.begin() + static_cast<std::ptrdiff_t>(from + 400 * ms));
    };
    const auto low = window(first + 200 * ms);  // at 2000 rpm
    const auto high = window(last - 600 * ms);  // at 4000 rpm
    EXPECT_GT(Rms(low), 0.03);
    EXPECT_GT(Rms(high), 0.03);
    EXPECT_LT(Peak(left), 1.0f);
    // At 2000 rpm the loop fires at 50 Hz; at 4000 rpm at 100 Hz, with nothing left at 50.
    EXPECT_GT(ToneLevel(low, 50, rate), 5 * ToneLevel(high, 50, rate));
    EXPECT_GT(ToneLevel(high, 100, rate), 5 * ToneLevel(high, 50, rate));
}
