// The vehicle camera and a towed trailer: coupling hands the third-person view
// over to the truck-and-trailer mode with the trailer's own distance, the rig
// frames both bodies, and uncoupling gives the plain chase view back.
#include <gtest/gtest.h>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Assets.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO.hpp"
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

}  // namespace
