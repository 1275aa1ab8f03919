// Record and replay: clips, their names and lengths, a replay that retraces a
// recorded drive bit for bit, restarting within one step, the overrides let go
// when the recorder is switched off, the hub's buttons and a missing clip list.
#include <cstring>
#include <vector>

#include "engine/core/Assets.hpp"
#include "tests/vehicle/core/VehicleCoreTest.hpp"
#include "vehicle/Base/IZEVO_InputHub.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace vehicletest {
namespace {

using Mode = ZEVO_Recorder::RecorderMode;

ZEVO_CarController* SpawnHatchback() {
    return ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.05f, 0}, glm::quat(1, 0, 0, 0), false, true, true);
}
ZEVO_Recorder* RecorderOf(ZEVO_CarController* car) { return car->OtherAddonsManager()->Recorder(); }

struct Drive {
    std::vector<glm::vec3> positions;
    std::vector<int> gears;
    ZEVO_Recorder::RecordedClipRef clip;
};

// One headless world of its own: a hatchback settles for a second, then either
// records 150 steps of a scripted drive or replays the given clip; the body's
// position after every step is kept.
Drive RunDrive(const ZEVO_Recorder::RecordedClipRef& replay) {
    Drive out;
    rwtest::PackageTestEnv env({.dataDirPrefix = "roadwend_recorder_"});
    env.SetUp();
    {
        rw::Engine engine{rwtest::HeadlessStepConfig()};
        env.Attach(engine);
        rwtest::MakeFloor();
        ZEVO_CarController* car = SpawnHatchback();
        if (!car) return out;
        engine.RunFrames(50);
        auto rec = ZEVO_NewInputs();
        car->Inputs()->OverrideInputs(rec);
        ZEVO_Recorder* recorder = RecorderOf(car);
        if (replay) ZEVO::StartStopReplay(car, replay);
        else ZEVO::StartStopRecord(car);
        for (int i = 0; i < 150; ++i) {
            if (!replay) {
                // Part throttle and steering (dead zones and the steering curve at work), then a brake.
                rec->throttleInput = i >= 5 && i < 110 ? 0.62f : 0.0f;
                rec->steerInput = i >= 20 && i < 90 ? 0.45f : 0.0f;
                rec->brakeInput = i >= 115 ? 0.7f : 0.0f;
            } else {
                // The player's record is locked out during a replay.
                rec->throttleInput = 1.0f;
                rec->steerInput = -1.0f;
            }
            engine.RunFrames(1);
            out.positions.push_back(car->Rigid()->position());
            out.gears.push_back(car->currentGear);
        }
        if (!replay) {
            ZEVO::StartStopRecord(car);
            out.clip = recorder->recorded;
        }
    }
    env.TearDown();
    return out;
}

TEST(Recorder, AReplayRetracesTheRecordedDriveBitForBit) {
    const Drive recorded = RunDrive(nullptr);
    ASSERT_TRUE(recorded.clip);
    ASSERT_EQ(recorded.clip->inputs.size(), 150u);
    // The drive goes somewhere, and in one gear (the clip holds no clutch state of a shift).
    ASSERT_GT(glm::distance(recorded.positions.front(), recorded.positions.back()), 4.0f);
    const Drive replayed = RunDrive(recorded.clip);
    ASSERT_EQ(replayed.positions.size(), recorded.positions.size());
    for (size_t i = 0; i + 1 < recorded.positions.size(); ++i) {
        ASSERT_EQ(std::memcmp(&recorded.positions[i], &replayed.positions[i], sizeof(glm::vec3)), 0)
            << "step " << i << ": " << recorded.positions[i].x << "," << recorded.positions[i].z << " vs "
            << replayed.positions[i].x << "," << replayed.positions[i].z << " gear " << recorded.gears[i];
    }
}

using RecorderTest = VehicleCoreTest;

TEST_F(RecorderTest, ClipsAreNamedCountedAndKeptInTheList) {
    Floor();
    ZEVO_CarController* car = SpawnHatchback();
    ASSERT_NE(car, nullptr);
    ZEVO_Recorder* recorder = RecorderOf(car);
    ASSERT_NE(recorder, nullptr);
    Steps(2);
    ZEVO_Records* list = ZEVO_Records::Instance();
    ASSERT_NE(list, nullptr);
    const size_t before = list->records.size();

    // The hub's record button toggles recording on the controllable car.
    IZEVO_InputHub::OnRecord.Raise();
    EXPECT_EQ(recorder->mode, Mode::Record);
    Steps(100);
    IZEVO_InputHub::OnRecord.Raise();
    EXPECT_EQ(recorder->mode, Mode::Neutral);
    ASSERT_TRUE(recorder->recorded);
    EXPECT_EQ(recorder->recorded->inputs.size(), 100u);
    EXPECT_EQ(recorder->recorded->transforms.size(), 100u);
    EXPECT_EQ(recorder->recorded->rigids.size(), 100u);
    EXPECT_EQ(recorder->recorded->inputs.front().gearInput, 1.0f);
    EXPECT_EQ(recorder->recorded->recordName, std::to_string(before) + "_" + car->object().name());
    ASSERT_EQ(list->records.size(), before + 1);
    EXPECT_EQ(list->records.back(), recorder->recorded);

    // Replay button: on, off, on again from the first sample.
    IZEVO_InputHub::OnReplay.Raise();
    EXPECT_EQ(recorder->mode, Mode::Play);
    EXPECT_TRUE(car->Inputs()->overridePlayerInputs);
    EXPECT_TRUE(car->Gearbox()->overrideGear);
    Steps(5);
    IZEVO_InputHub::OnReplay.Raise();
    EXPECT_EQ(recorder->mode, Mode::Neutral);
    EXPECT_FALSE(car->Inputs()->overridePlayerInputs);
    EXPECT_FALSE(car->Gearbox()->overrideGear);
    IZEVO_InputHub::OnReplay.Raise();
    EXPECT_EQ(car->transform().position(), recorder->recorded->transforms.front().position);
    // The clip runs out and lets go.
    Steps(101);
    EXPECT_EQ(recorder->mode, Mode::Neutral);
    EXPECT_FALSE(car->Inputs()->overrideExternalInputs);

    // A replay of a clip without transforms starts where the car is; a missing clip changes nothing.
    const glm::vec3 here = car->transform().position();
    auto empty = std::make_shared<ZEVO_Recorder::RecordedClip>();
    recorder->Play(empty);
    EXPECT_EQ(car->transform().position(), here);
    recorder->Stop();
    recorder->Play(nullptr);
    EXPECT_EQ(recorder->recorded, empty);
    EXPECT_EQ(recorder->mode, Mode::Neutral);
}

TEST_F(RecorderTest, ARestartWithinOneStepLeavesASingleReplay) {
    Floor();
    ZEVO_CarController* car = SpawnHatchback();
    ZEVO_Recorder* recorder = RecorderOf(car);
    Steps(2);
    recorder->Record();
    Steps(40);
    recorder->Record();
    recorder->Play();
    Steps(30);
    // Off and on again before the next step: the first replay's feeders must not
    // run on and end the new replay when their clip runs out 10 steps from now.
    recorder->Play();
    recorder->Play();
    EXPECT_EQ(recorder->mode, Mode::Play);
    Steps(20);
    EXPECT_EQ(recorder->mode, Mode::Play);
    EXPECT_TRUE(car->Inputs()->overridePlayerInputs);
    Steps(25);
    EXPECT_EQ(recorder->mode, Mode::Neutral);
}

TEST_F(RecorderTest, SwitchingTheRecorderOffReleasesAReplay) {
    Floor();
    ZEVO_CarController* car = SpawnHatchback();
    ZEVO_Recorder* recorder = RecorderOf(car);
    Steps(2);
    recorder->Record();
    Steps(30);
    recorder->Record();
    recorder->Play();
    Steps(5);
    ASSERT_TRUE(car->Gearbox()->overrideGear);
    // Deactivating the add-on's object stops its routines; the car is given back.
    recorder->object().SetActive(false);
    EXPECT_EQ(recorder->mode, Mode::Neutral);
    EXPECT_FALSE(car->Inputs()->overridePlayerInputs);
    EXPECT_FALSE(car->Inputs()->overrideExternalInputs);
    EXPECT_FALSE(car->Gearbox()->overrideGear);
    Steps(5);
    EXPECT_FALSE(car->Gearbox()->overrideGear);
}

TEST_F(RecorderTest, AMissingClipListFallsBackToAnEmptyOne) {
    const std::filesystem::path empty = dataDir / "no_assets";
    std::filesystem::create_directories(empty);
    ZEVO_Records::ResetInstance();
    rw::Assets::SetRoot(empty);
    ZEVO_Records* list = ZEVO_Records::Instance();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->records.empty());
    EXPECT_EQ(ZEVO_Records::Instance(), list);
    ZEVO_Records::ResetInstance();
    ASSERT_NE(ZEVO_Records::Instance(), nullptr);
}

}  // namespace
}  // namespace vehicletest
