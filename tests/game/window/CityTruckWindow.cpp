// A real window under Xvfb: the truck parked at the south end of the City,
// driven with the keys as a player drives it. It backs onto its trailer and
// couples, tows it along with the camera framing both, drops it with T, and a
// drive recorded with O is replayed with P to where it ended.
#include "tests/game/window/CityWindow.hpp"

#include "engine/core/Log.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "control/Camera/ZEVO_Camera.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "engine/input/InputDevice.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

TEST(TruckWindow, TheCitysTruckCouplesTowsDropsItsTrailerAndReplaysADrive) {
    citywindow::Rig rig("roadwend_truck_window", 640, 360);
    ASSERT_TRUE(rig.hasWindow()) << "no GL window (this test runs under xvfb-run)";

    ASSERT_TRUE(rig.LoadCity());
    auto frames = [&](int n) { rig.Frames(n); };
    rw::SceneObject* stop = rw::TheWorld().FindByName("TruckStop");
    ASSERT_NE(stop, nullptr);
    ZEVO_CarController* truck = stop->GetComponentInChildren<ZEVO_CarController>();
    ZEVO_TrailerController* trailer = stop->GetComponentInChildren<ZEVO_TrailerController>();
    ASSERT_TRUE(truck && trailer);
    ASSERT_FALSE(trailer->attached) << "parked apart";

    // The player gets out of the hatchback and into the truck, and drives it with a keyboard.
    QHX_EnterExitManager* seats = QHX_EnterExitManager::Instance();
    ASSERT_TRUE(seats && seats->activePlayer);
    QHX_EnterExitPlayer* character = seats->activePlayer.Get();
    character->GetOutImmediately();
    frames(70);
    auto* cab = truck->GetComponentInChildren<QHX_EnterExitVehicle>(true);
    ASSERT_NE(cab, nullptr) << "the truck can be entered";
    character->GetIn(cab);
    frames(90);
    ASSERT_EQ(character->inVehicle.Get(), cab);
    ASSERT_TRUE(truck->canControl);
    rw::InputDevice* keys = rw::Input::AddDevice("Keyboard", "test keyboard");
    ASSERT_NE(keys, nullptr);
    auto hold = [&](const char* key, float value) { ASSERT_TRUE(keys->SetControl(key, value)) << key; };
    auto press = [&](const char* key) {
        hold(key, 1);
        frames(2);
        hold(key, 0);
        frames(1);
    };
    frames(30);

    // S at a standstill reverses: back onto the trailer until it couples.
    hold("s", 1);
    for (int i = 0; i < 10 * 60 && !trailer->attached; ++i) frames(1);
    hold("s", 0);
    ASSERT_TRUE(trailer->attached) << "the truck backed onto its trailer; truck at " << truck->transform().position().x << ", "
                                   << truck->transform().position().z << " speed " << truck->speed << " control "
                                   << truck->canControl << " engine " << truck->engineRunning << " trailer at "
                                   << trailer->transform().position().x << ", " << trailer->transform().position().z;
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
    frames(60);

    // W tows it away; the camera frames truck and trailer.
    const glm::vec3 truckFrom = truck->transform().position(), trailerFrom = trailer->transform().position();
    hold("w", 1);
    frames(5 * 60);
    hold("w", 0);
    EXPECT_GT(glm::distance(truck->transform().position(), truckFrom), 5.0f);
    EXPECT_GT(glm::distance(trailer->transform().position(), trailerFrom), 5.0f);
    EXPECT_TRUE(trailer->attached);
    EXPECT_LT(glm::distance(truck->transform().position(), trailer->transform().position()), 12.0f);
    if (auto* cam = rw::FindObjectOfType<ZEVO_Camera>()) {
        EXPECT_EQ(cam->cameraMode, ZEVO_Camera::CameraMode::TRUCKTRAILER);
    }
    const citywindow::Shot towing = rig.Take("towing.png");
    ASSERT_TRUE(towing.px) << "screenshot readable";
    EXPECT_EQ(towing.w, 640);

    // Stopped on the handbrake, T drops it; the truck pulls away and the trailer holds where it stands.
    hold("space", 1);
    frames(3 * 60);
    hold("space", 0);
    press("t");
    EXPECT_FALSE(trailer->attached);
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    hold("w", 1);
    frames(2 * 60);
    hold("w", 0);
    frames(2 * 60);
    EXPECT_FALSE(trailer->attached);
    const glm::vec3 dropped = trailer->transform().position();

    // O records a drive, O again keeps it; P puts the truck back at its start and replays it.
    ZEVO_Recorder* recorder = truck->OtherAddonsManager()->Recorder();
    ASSERT_NE(recorder, nullptr);
    press("o");
    ASSERT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Record);
    const glm::vec3 start = truck->transform().position();
    hold("w", 1);
    frames(3 * 60);
    hold("w", 0);
    press("o");
    ASSERT_TRUE(recorder->recorded);
    const glm::vec3 end = truck->transform().position();
    ASSERT_GT(glm::distance(start, end), 6.0f);
    press("p");
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Play);
    EXPECT_LT(glm::distance(truck->transform().position(), start), 2.0f);
    for (int i = 0; i < 10 * 60 && recorder->mode == ZEVO_Recorder::RecorderMode::Play; ++i) frames(1);
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Neutral);
    EXPECT_LT(glm::distance(truck->transform().position(), end), 2.5f);
    EXPECT_LT(glm::distance(trailer->transform().position(), dropped), 0.5f) << "a dropped trailer stays put";
}
