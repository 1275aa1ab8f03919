// The vehicle camera and a towed trailer: coupling hands the third-person view
// over to the truck-and-trailer mode with the trailer's own distance, the rig
// frames both bodies, and uncoupling gives the plain chase view back.
#include <gtest/gtest.h>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Assets.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

using Mode = ZEVO_Camera::CameraMode;
using TruckTrailerCamera = control_test::ControlTest;

TEST_F(TruckTrailerCamera, FollowsATowedTrailerAndFallsBackWhenItIsDropped) {
    Floor();
    ZEVO_Camera* cam = CameraRig();
    cam->TPSAutoFocus = false;  // no spawn-time fit running on into the hand-over
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Trailer");
    ASSERT_TRUE(tmpl);
    rw::SceneObject* t = rw::Instantiate(*tmpl, {0, 0.05f, -9.3f}, glm::quat(1, 0, 0, 0));
    ZEVO_TrailerController* trailer = t->GetComponent<ZEVO_TrailerController>();
    ASSERT_NE(trailer, nullptr);
    Frames(60);
    ZEVO_CarController* truck =
        ZEVO::SpawnZEV("Roadwend_Truck", {0, 0.05f, -4.6f}, glm::quat(1, 0, 0, 0), true, true, true);
    ASSERT_NE(truck, nullptr);
    Frames(3);
    ASSERT_EQ(truck->ConnectedTrailer(), trailer);
    ASSERT_EQ(cam->cameraTarget.playerVehicle.Get(), truck);

    // TPS hands over within a late frame; the reset takes the trailer's distance and height.
    cam->cameraMode = Mode::TPS;
    Frames(3);
    EXPECT_EQ(cam->cameraMode, Mode::TRUCKTRAILER);
    EXPECT_EQ(cam->TPSDistance, trailer->TPSDistance);
    EXPECT_EQ(cam->TPSHeight, trailer->TPSHeight);
    Frames(60);
    // The rig looks at the rig's middle from behind the trailer.
    const glm::vec3 local = truck->transform().InverseTransformPoint(cam->transform().position());
    EXPECT_LT(local.z, -10.0f);
    EXPECT_GT(local.y, 3.0f);

    trailer->DetachTrailer();
    Frames(3);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
}

TEST_F(TruckTrailerCamera, TheKeysDropTheTrailerAndRecordAndReplayTheDrive) {
    Floor();
    Hub();
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Trailer");
    ASSERT_TRUE(tmpl);
    ZEVO_TrailerController* trailer =
        rw::Instantiate(*tmpl, {0, 0.05f, -9.3f}, glm::quat(1, 0, 0, 0))->GetComponent<ZEVO_TrailerController>();
    Frames(60);
    ZEVO_CarController* truck =
        ZEVO::SpawnZEV("Roadwend_Truck", {0, 0.05f, -4.6f}, glm::quat(1, 0, 0, 0), true, true, true);
    Frames(3);
    ASSERT_TRUE(trailer->attached);
    auto press = [&](const char* key) {
        Set(Keyboard(), key, 1);
        Frames(2);
        Set(Keyboard(), key, 0);
        Frames(1);
    };
    // T drops the trailer.
    press("t");
    EXPECT_FALSE(trailer->attached);
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);

    // O records a short drive on W, O again keeps it, P puts the truck back at its start and replays it.
    ZEVO_Recorder* recorder = truck->OtherAddonsManager()->Recorder();
    ASSERT_NE(recorder, nullptr);
    press("o");
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Record);
    const glm::vec3 start = truck->transform().position();
    Set(Keyboard(), "w", 1);
    Frames(100);
    Set(Keyboard(), "w", 0);
    press("o");
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Neutral);
    ASSERT_TRUE(recorder->recorded);
    const glm::vec3 end = truck->transform().position();
    ASSERT_GT(glm::distance(start, end), 3.0f);
    press("p");
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Play);
    EXPECT_LT(glm::distance(truck->transform().position(), start), 2.0f);
    // Braking has no effect while the replay runs out; the truck ends up near where the drive ended.
    Set(Keyboard(), "s", 1);
    Frames(120);
    Set(Keyboard(), "s", 0);
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Neutral);
    EXPECT_LT(glm::distance(truck->transform().position(), end), 2.5f);
}

}  // namespace
