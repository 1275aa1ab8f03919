// The vehicle's sound module on the real car templates: engine layers,
// crashes, the other loops, switching the module off and on, and the source
// factory the wheels use for their skid sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/Audio.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/support/PackageTestEnv.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Audio/ZEVO_AudioSource.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

namespace {

// Holds the root's read-back state where a test puts it, after the root's own step.
class AudioTestPoser : public rw::Component {
    RW_TYPE(AudioTestPoser, rw::Component)
public:
    float rpm = 800, throttle = 0, speed = 0;
    int gear = 0;
    void OnPhysicsStep() override {
        auto* car = GetComponent<ZEVO_CarController>();
        car->engineRPM = rpm;
        car->throttleInput_V = throttle;
        car->speed = speed;
        car->currentGear = gear;
    }
};

class VehicleAudio : public ::testing::Test {
protected:
    rw::Engine engine{rwtest::HeadlessStepConfig()};
    rwtest::PackageTestEnv env_{{.dataDirPrefix = "roadwend_vehicle_audio_"}};
    rw::LogCapture log;

    void SetUp() override {
        env_.SetUp();
        env_.Attach(engine);
        rwtest::MakeFloor();
    }
    void TearDown() override { env_.TearDown(); }

    struct Car {
        ZEVO_CarController* root = nullptr;
        ZEVO_Audio* audio = nullptr;
        AudioTestPoser* poser = nullptr;
    };
    Car Spawn(const char* templateName = "Roadwend_Hatchback") {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(templateName);
        EXPECT_TRUE(tmpl) << templateName;
        rw::SceneObject* o = rw::Instantiate(*tmpl, glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
        Car car;
        car.root = o->GetComponent<ZEVO_CarController>();
        car.audio = car.root->Audio();
        car.poser = o->AddComponent<AudioTestPoser>();
        EXPECT_TRUE(car.audio) << "the template has no sound module";
        return car;
    }
    void Frames(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }

    static rw::Contact Hit(float impulse, glm::vec3 at = {1, 0.5f, 2}) {
        rw::Contact c;
        c.impulse = {0, 0, impulse};
        c.contacts.push_back(rw::ContactPoint{.point = at, .normal = {0, 0, -1}});
        return c;
    }
};

}  // namespace

RW_REGISTER(AudioTestPoser, t) { t.Order(100); }

// One layer from 600 to 8000 rpm: the bell of its band, the fade above it and
// the throttle's split between the on- and off-throttle loops. One frame of
// 0.02 s reaches the targets (the easing rates are 80 and 60 per second).
TEST_F(VehicleAudio, EngineLayerPitchAndVolumeFollowRpmAndThrottle) {
    Car car = Spawn();
    ZEVO_Audio::EngineSound layer;
    layer.audioClipOn = rw::Assets::Get<rw::AudioClip>("Petrol16_Medium_On");
    layer.audioClipOff = rw::Assets::Get<rw::AudioClip>("Petrol16_Medium_Off");
    layer.minRPM = 600;
    layer.maxRPM = 8000;
    layer.minPitch = 0.5f;
    layer.maxPitch = 1.5f;
    car.audio->engineSounds = {layer, ZEVO_Audio::EngineSound{}};  // the empty slot is skipped
    struct Case {
        float rpm, throttle;
        float on, off, pitch;
    };
    const Case cases[] = {
        {4300, 1.0f, 1.0f, 0.0f, 1.0f},       // mid-band: the whole layer on the throttle loop
        {4300, 0.0f, 0.0f, 1.0f, 1.0f},       // and on the overrun loop with the throttle shut
        {2450, 0.5f, 0.375f, 0.375f, 0.75f},  // a quarter into the band: bell 0.75, split in half
        {8250, 1.0f, 0.5f, 0.0f, 1.5f},       // 250 rpm above the band: half, at the top pitch
        {9000, 1.0f, 0.0f, 0.0f, 1.5f},       // faded out 500 rpm above
        {600, 1.0f, 0.0f, 0.0f, 0.5f},        // the band's ends are silent
        {500, 1.0f, 0.0f, 0.0f, 0.5f},        // below the band
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rpm << " rpm, throttle " << c.throttle);
        car.poser->rpm = c.rpm;
        car.poser->throttle = c.throttle;
        Frames(2);
        rw::AudioSource* on = car.audio->engineSounds[0].audioSourceOn.Get();
        rw::AudioSource* off = car.audio->engineSounds[0].audioSourceOff.Get();
        ASSERT_TRUE(on && off);
        EXPECT_TRUE(on->isPlaying() && off->isPlaying() && on->loop);
        EXPECT_NEAR(on->volume, c.on, 1e-4);
        EXPECT_NEAR(off->volume, c.off, 1e-4);
        EXPECT_NEAR(on->pitch, c.pitch, 1e-4);
        EXPECT_NEAR(off->pitch, c.pitch, 1e-4);
    }
    EXPECT_FALSE(car.audio->engineSounds[1].audioSourceOn);
}

// The authored layers of each car hand the engine note from one layer to the
// next as the engine speeds up, and the loudest layer plays near its own pitch.
TEST_F(VehicleAudio, TemplateLayersCarryTheEngineNoteUpTheRevRange) {
    struct Case {
        const char* car;
        float rpms[4];  // one speed inside each layer, idle to high
    };
    const Case cases[] = {{"Roadwend_Hatchback", {900, 2200, 4000, 5800}}, {"Roadwend_Van", {800, 1700, 2700, 3800}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        Car car = Spawn(c.car);
        ASSERT_EQ(car.audio->engineSounds.size(), 4u);
        car.poser->throttle = 1;
        for (int expected = 0; expected < 4; ++expected) {
            car.poser->rpm = c.rpms[expected];
            Frames(2);
            int loudest = -1;
            float best = 0;
            for (int i = 0; i < 4; ++i) {
                rw::AudioSource* s = car.audio->engineSounds[static_cast<size_t>(i)].audioSourceOn.Get();
                ASSERT_TRUE(s);
                if (s->volume > best) best = s->volume, loudest = i;
            }
            EXPECT_EQ(loudest, expected) << c.rpms[expected] << " rpm";
            EXPECT_GT(best, 0.5f);
            // Each layer's clip is made at its own engine speed, so there it plays at pitch 1.
            EXPECT_NEAR(car.audio->engineSounds[static_cast<size_t>(expected)].audioSourceOn->pitch, 1.0f, 0.02f);
        }
        rw::Object::Destroy(&car.root->object());
        Frames(1);
    }
}

TEST_F(VehicleAudio, CrashVolumeFollowsTheImpulseAndAtMostFivePlay) {
    Car car = Spawn();
    Frames(2);
    const float maxVolume = car.audio->crashSound.maxVolume;
    struct Case {
        float impulse;  // N·s
        float volume;   // -1: no sound
    };
    const Case cases[] = {{10000, 0.5f}, {40000, 1.0f}, {800, -1}, {-10000, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.impulse);
        const size_t before = car.audio->crashAudioSources.size();
        car.root->OnContactBegin(Hit(c.impulse));  // through the root's contact forwarding
        if (c.volume < 0) {
            EXPECT_EQ(car.audio->crashAudioSources.size(), before);
            continue;
        }
        ASSERT_EQ(car.audio->crashAudioSources.size(), before + 1);
        rw::AudioSource* s = car.audio->crashAudioSources.back().Get();
        ASSERT_TRUE(s && s->clip);
        EXPECT_NEAR(s->volume, c.volume * maxVolume, 1e-5);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FALSE(s->loop);
        EXPECT_NEAR(glm::length(s->transform().position() - glm::vec3(1, 0.5f, 2)), 0.0f, 1e-4);
    }
    // Three live: two more fill the queue, a sixth cuts the oldest.
    car.root->OnContactBegin(Hit(20000));
    car.root->OnContactBegin(Hit(20000));
    ASSERT_EQ(car.audio->crashAudioSources.size(), 5u);
    rw::Ref<rw::AudioSource> oldest = car.audio->crashAudioSources.front();
    car.root->OnContactBegin(Hit(20000));
    Frames(1);
    EXPECT_FALSE(oldest);
    EXPECT_EQ(car.audio->crashAudioSources.size(), 5u);
    // Finished one-shots destroy themselves and leave the queue on the next crash.
    Frames(static_cast<int>(2.0f / rwtest::kTestStep));
    car.root->OnContactBegin(Hit(20000));
    EXPECT_EQ(car.audio->crashAudioSources.size(), 1u);
}

TEST_F(VehicleAudio, ReverseWindGearAndTyreSoundsFollowTheCar) {
    Car car = Spawn();
    ZEVO_Audio& a = *car.audio;
    a.reverseSound.minPitch = 0.8f;  // the module's defaults
    a.reverseSound.maxPitch = 1.0f;
    a.windSound.maxVolume = 1.0f;
    Frames(2);
    struct Case {
        float speed;  // km/h, signed
        float reverseVolume, reversePitch, wind;
    };
    const Case cases[] = {
        {-20, 0.5f, 0.9f, 0.0f},  // wind 0.1 × 0.2 = 0.02: under the dead zone
        {-60, 1.0f, 1.0f, 0.06f},
        {100, 0.0f, 0.8f, 0.1f},  // moving forward: no reverse sound
        {250, 0.0f, 0.8f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        car.poser->speed = c.speed;
        Frames(1);
        EXPECT_NEAR(a.reverseSound.audioSource->volume, c.reverseVolume * a.reverseSound.maxVolume, 1e-4);
        EXPECT_NEAR(a.reverseSound.audioSource->pitch, c.reversePitch, 1e-4);
        EXPECT_NEAR(a.windSound.audioSource->volume, c.wind, 1e-4);
    }
    // With the module's default wind level the wind never gets past the dead zone.
    a.windSound.maxVolume = 0.1f;
    Frames(1);
    EXPECT_EQ(a.windSound.audioSource->volume, 0.0f);

    // A gear change plays one shift one-shot; holding the gear plays no more.
    auto shifts = [&] {
        int n = 0;
        for (auto* s : a.GetComponentsInChildren<rw::AudioSource>())
            for (const auto& clip : a.gearboxSound.audioClips) n += s->clip == clip && s->isPlaying();
        return n;
    };
    const int before = shifts();
    car.poser->gear = 3;
    Frames(1);
    EXPECT_EQ(shifts(), before + 1);
    EXPECT_EQ(a.lastGear, 3);
    Frames(1);
    EXPECT_EQ(shifts(), before + 1);

    // The root hands a flat tyre and its repair to the module.
    car.root->OnWheelDeflated();
    car.root->OnWheelInflated();
    ASSERT_TRUE(a.wheelDeflateSound.audioSource && a.wheelInflateSound.audioSource);
    EXPECT_EQ(a.wheelDeflateSound.audioSource->clip, a.wheelDeflateSound.audioClips);
    EXPECT_TRUE(a.wheelInflateSound.audioSource->isPlaying());
}

// Loops made after the module took its list at start (here every one of them:
// the list is taken before the first frame makes any) still go quiet when the
// module is switched off, and come back as they were.
TEST_F(VehicleAudio, SwitchingOffSilencesEverySourceAndOnRestoresThem) {
    Car car = Spawn("Roadwend_Van");
    Frames(3);
    car.root->OnContactBegin(Hit(15000));  // a one-shot made later still
    auto sources = car.audio->GetComponentsInChildren<rw::AudioSource>(true);
    ASSERT_GE(sources.size(), 12u);
    rw::AudioSource* quiet = car.audio->engineSounds[0].audioSourceOff.Get();
    quiet->object().SetActive(false);  // switched off by hand before: stays off

    car.audio->SetEnabled(false);
    for (rw::AudioSource* s : sources) {
        SCOPED_TRACE(s->object().name());
        EXPECT_FALSE(s->isActiveAndEnabled());
        EXPECT_FALSE(s->isPlaying());
    }
    Frames(2);
    car.audio->SetEnabled(true);
    Frames(1);
    for (rw::AudioSource* s : sources) {
        SCOPED_TRACE(s->object().name());
        EXPECT_EQ(s->object().activeSelf(), s != quiet);
    }
    EXPECT_TRUE(car.audio->engineSounds[1].audioSourceOn->isPlaying());
    EXPECT_TRUE(car.audio->windSound.audioSource->isPlaying());

    // The same when the whole car is hidden and shown again.
    car.root->object().SetActive(false);
    Frames(1);
    car.root->object().SetActive(true);
    Frames(1);
    for (rw::AudioSource* s : sources) EXPECT_EQ(s->isActiveAndEnabled(), s != quiet) << s->object().name();
    EXPECT_TRUE(car.audio->engineSounds[1].audioSourceOn->isPlaying());
}

// The factory every sound goes through, and the skid source a wheel makes
// with it for the ground's skid clip.
TEST_F(VehicleAudio, FactoryPutsSourcesUnderOneContainerAtTheOwnersPose) {
    rw::SceneObject* owner = rw::SceneObject::Create("Wheel_FL");
    owner->transform().SetPosition({3, 1, -2});
    auto grounds = ZEVO_GroundMaterials::Instance();
    ASSERT_TRUE(grounds);
    for (const auto& g : grounds->frictions) {
        SCOPED_TRACE(g.groundSound);
        auto clip = rw::Assets::Get<rw::AudioClip>(g.groundSound);
        ASSERT_TRUE(clip) << "every ground has a skid sound";
        rw::AudioSource* skid =
            ZEVO_AudioSource::NewAudioSource(*owner, "Skid Sound AudioSource", 3, 50, 0, clip, true, false, false);
        EXPECT_EQ(skid->object().name(), "Skid Sound AudioSource");
        EXPECT_EQ(&skid->transform().parent()->object(), &owner->transform().Find("All Audio Sources")->object());
        EXPECT_NEAR(glm::length(skid->transform().position() - glm::vec3(3, 1, -2)), 0.0f, 1e-5);
        EXPECT_TRUE(skid->loop);
        EXPECT_FALSE(skid->isPlaying());
        EXPECT_EQ(skid->spatialBlend, 1.0f);
        EXPECT_EQ(skid->minDistance, 3.0f);
        EXPECT_EQ(skid->maxDistance, 50.0f);
        EXPECT_EQ(skid->dopplerLevel, 0.5f);
        EXPECT_EQ(skid->rolloffMode, rw::AudioRolloffMode::Logarithmic);
    }
    EXPECT_EQ(owner->transform().childCount(), 1u);  // one container, reused

    auto group = rw::AudioMixerGroup::Create("Vehicles", 0.5f);
    rw::AudioSource* flat =
        ZEVO_AudioSource::NewAudioSource(group, *owner, "Menu", 0, 0, 1, nullptr, false, true, true);
    EXPECT_EQ(flat->spatialBlend, 0.0f);  // both distances 0: a 2D sound
    EXPECT_EQ(flat->outputAudioMixerGroup, group);
    rw::Ref<rw::AudioSource> gone = flat;
    Frames(1);
    EXPECT_FALSE(gone) << "a one-shot without a clip is destroyed at once";
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
}

// Every shipped clip loads, is not silent and does not clip.
TEST_F(VehicleAudio, ShippedClipsLoadCleanly) {
    int clips = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ROADWEND_ASSET_DIR) / "audio")) {
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        auto clip = rw::Assets::Get<rw::AudioClip>(name);
        ASSERT_TRUE(clip);
        ASSERT_GT(clip->samples(), 0);
        float peak = 0;
        double sum = 0;
        for (float v : clip->data()) peak = std::max(peak, std::abs(v)), sum += static_cast<double>(v) * v;
        EXPECT_LT(peak, 0.99f);
        EXPECT_GT(std::sqrt(sum / clip->data().size()), 0.01);
        ++clips;
    }
    EXPECT_GT(clips, 20);
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
}

// The wheels' skid sound: a car sliding sideways skids on asphalt, and the
// sound fades and stops once the tyres grip again.
TEST_F(VehicleAudio, SkidSoundPlaysWhileTheTyresSlideAndStopsWhenTheyGrip) {
    Car car = Spawn();
    rw::Object::Destroy(car.poser);  // the real read-back this time
    Frames(25);
    std::vector<ZEVO_WheelCollider*> wheels;
    for (const auto& w : car.root->AllWheelColliders()) wheels.push_back(w.Get());
    ASSERT_EQ(wheels.size(), 4u);
    for (ZEVO_WheelCollider* w : wheels) ASSERT_TRUE(w->skidAudioSource) << "every wheel of a car with sound has one";

    rw::Rigidbody* body = car.root->Rigid();
    body->SetVelocity({9.0f, 0.0f, 0.0f});  // sliding sideways at about 32 km/h
    Frames(5);
    int playing = 0;
    for (ZEVO_WheelCollider* w : wheels)
        playing += w->skidAudioSource->isPlaying() && w->skidAudioSource->volume > 0.0f;
    EXPECT_GE(playing, 2);
    EXPECT_EQ(wheels[0]->skidAudioSource->clip, rw::Assets::Get<rw::AudioClip>("Skid_Asphalt"));

    Frames(250);  // stopped and gripping
    for (ZEVO_WheelCollider* w : wheels) EXPECT_FALSE(w->skidAudioSource->isPlaying());
}
