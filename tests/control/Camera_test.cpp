// The vehicle camera: where each mode puts the rig, the mode switch, modes
// written by other code, occlusion and the rendering switch.
#include <gtest/gtest.h>

#include <set>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Camera/ZEVO_CameraCarSelection.hpp"
#include "control/Camera/ZEVO_CinematicCamera.hpp"
#include "control/Camera/ZEVO_FOVForCinematicCamera.hpp"
#include "control/Camera/ZEVO_FixedCamera.hpp"
#include "control/Camera/ZEVO_ShowroomCamera.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_HoodCamera.hpp"
#include "vehicle/Others/ZEVO_WheelCamera.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using control_test::ControlTest;
using Mode = ZEVO_Camera::CameraMode;

// Tests the vehicle camera on a real rig, mostly by setting a mode or an option, running some
// frames and comparing the rig's parent, position and field of view with the car. SetUp provides a
// floor, a rig and a settled player car; hood and wheel points are added only by the tests that
// need them, since their absence changes which modes can be reached. Mode changes show in the
// camera's fields at once, while placing and easing take frames, so the number of frames before a
// check matters. The smaller cameras are tested further down without the car fixture.
class VehicleCamera : public ControlTest {
protected:
    ZEVO_Camera* cam = nullptr;
    ZEVO_CarController* car = nullptr;
    rw::Transform* hood = nullptr;
    rw::Transform* wheel = nullptr;

    void SetUp() override {
        ControlTest::SetUp();
        Floor();
        cam = CameraRig();
        cam->TPSAutoFocus = false;  // keep the authored distance and height
        car = SpawnCar();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the car
        // without checking it.
        ASSERT_NE(car, nullptr);
        Frames(30);  // settle on the floor
        ASSERT_EQ(cam->cameraTarget.playerVehicle.Get(), car) << "the scene manager hands the player vehicle over";
    }

    // Puts both view points on the car and keeps their transforms for later comparison. The car
    // has to exist already, and hood and wheel stay null until this is called.
    void AddCameraPoints() {
        rw::SceneObject* h = rw::SceneObject::Create("HoodCamera", &car->transform());
        h->transform().SetLocalPosition({0, 1.2f, 0.3f});
        h->AddComponent<ZEVO_HoodCamera>();
        rw::SceneObject* w = rw::SceneObject::Create("WheelCamera", &car->transform());
        w->transform().SetLocalPosition({-1.1f, 0.4f, 0.9f});
        w->AddComponent<ZEVO_WheelCamera>();
        hood = &h->transform();
        wheel = &w->transform();
    }

    // The outer object that carries the camera component. Below it come the pivot and then the
    // actual camera, so a view can be offset at the pivot while the rig stays on its target.
    rw::Transform& rig() { return cam->transform(); }
    rw::Camera* actual() { return cam->actualCamera.Get(); }
};

TEST_F(VehicleCamera, CreatesPivotAndAnnouncesItself) {
    ASSERT_TRUE(cam->pivot);
    EXPECT_EQ(cam->pivot->name(), "Pivot");
    EXPECT_EQ(actual()->transform().parent(), &cam->pivot->transform());
    EXPECT_EQ(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerCamera.Get(), cam);
}

TEST_F(VehicleCamera, EachModePlacesTheRigByItsOwnRules) {
    AddCameraPoints();
    // The two values differ, so a mode that takes the wrong one is noticed.
    cam->hoodCameraFOV = 55;
    cam->wheelCameraFOV = 50;
    // Occlusion could pull the rig in or force third person, which would blur the placement
    // checks.
    cam->useOcclusion = false;
    struct Case {
        const char* name;
        Mode mode;
        ZEVO_Camera::TPSMode tps;
    };
    const Case cases[] = {
        {"third person (TPS2)", Mode::TPS, ZEVO_Camera::TPSMode::TPS2},
        {"third person (TPS1)", Mode::TPS, ZEVO_Camera::TPSMode::TPS1},
        {"hood", Mode::FPS, ZEVO_Camera::TPSMode::TPS2},
        {"wheel", Mode::WHEEL, ZEVO_Camera::TPSMode::TPS2},
        {"fixed", Mode::FIXED, ZEVO_Camera::TPSMode::TPS2},
        {"cinematic", Mode::CINEMATIC, ZEVO_Camera::TPSMode::TPS2},
        {"top", Mode::TOP, ZEVO_Camera::TPSMode::TPS2},
        {"truck and trailer without a trailer", Mode::TRUCKTRAILER, ZEVO_Camera::TPSMode::TPS2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leave through third person so that every case starts from a reset.
        cam->ChangeCamera(Mode::TPS);
        Frames(2);
        // The third-person style is set before the switch, so the mode starts with it.
        cam->tPSMode = c.tps;
        cam->ChangeCamera(c.mode);
        // Gives the smoothed position and field of view time to settle; the tolerances below cover
        // what remains.
        Frames(40);
        const glm::vec3 center = car->CenterPosition();
        const glm::vec3 fwd = car->transform().forward();
        switch (c.mode) {
            case Mode::TPS: {
                EXPECT_EQ(cam->cameraMode, Mode::TPS);
                EXPECT_EQ(rig().parent(), nullptr);
                const glm::vec3 d = rig().position() - center;
                // The offset is projected on the car's heading, so a negative result means behind
                // it.
                EXPECT_NEAR(glm::dot(d, fwd), -cam->TPSDistance, 0.35f);        // behind the car
                EXPECT_NEAR(d.y, cam->TPSHeight, 0.35f);                        // above the target point
                EXPECT_NEAR(cam->targetFieldOfView, cam->TPSMinimumFOV, 0.5f);  // at rest
                break;
            }
            case Mode::FPS:
                EXPECT_EQ(rig().parent(), hood);
                EXPECT_NEAR(glm::length(rig().position() - hood->position()), 0.0f, 1e-3f);
                EXPECT_FLOAT_EQ(cam->targetFieldOfView, 55.0f);
                // The target value is set exactly, while the actual camera eases towards it, hence
                // the looser tolerance.
                EXPECT_NEAR(actual()->fieldOfView, 55.0f, 0.5f);
                break;
            case Mode::WHEEL:
                EXPECT_EQ(rig().parent(), wheel);
                EXPECT_NEAR(glm::length(rig().position() - wheel->position()), 0.0f, 1e-3f);
                EXPECT_FLOAT_EQ(cam->targetFieldOfView, 50.0f);
                break;
            case Mode::FIXED: {
                ZEVO_FixedCamera* fixed = ZEVO_FixedCamera::Instance();
                EXPECT_EQ(rig().parent(), &fixed->transform());
                EXPECT_TRUE(fixed->canTrackNow);
                // The spot looks at the car.
                const glm::vec3 toCar = glm::normalize(car->transform().position() - fixed->transform().position());
                // A dot product of 0.95 allows about 18 degrees between the view and the direction
                // to the car.
                EXPECT_GT(glm::dot(fixed->transform().forward(), toCar), 0.95f);
                break;
            }
            case Mode::CINEMATIC: {
                ZEVO_CinematicCamera* cine = ZEVO_CinematicCamera::Instance();
                ASSERT_TRUE(cine->pivot);
                EXPECT_EQ(rig().parent(), &cine->pivot->transform());
                const glm::vec3 ahead = cine->transform().position() - car->transform().position();
                EXPECT_NEAR(glm::dot(ahead, fwd), 10.0f, 0.5f);  // 10 m ahead, looking back
                // Below -0.9 means facing against the car's heading to within about 26 degrees.
                EXPECT_LT(glm::dot(cine->transform().forward(), fwd), -0.9f);
                EXPECT_FLOAT_EQ(cam->targetFieldOfView, cine->targetFOV);
                break;
            }
            case Mode::TOP: {
                EXPECT_EQ(rig().parent(), nullptr);
                // The rig itself sits at the car's centre; the distance of the view comes from the
                // pivot, pushed back along its own z axis.
                EXPECT_NEAR(glm::length(rig().position() - center), 0.0f, 0.2f);
                EXPECT_LT(rw::Mathf::Angle(rig().rotation(), rw::Mathf::Euler(cam->topCameraAngle)), 1.0f);
                EXPECT_NEAR(cam->pivot->transform().localPosition().z, -cam->topCameraDistance, 1e-3f);
                // In this mode the target field of view carries the orthographic size, which is at
                // its minimum while the car stands.
                EXPECT_NEAR(cam->targetFieldOfView, cam->minimumOrtSize, 0.1f);
                break;
            }
            case Mode::TRUCKTRAILER:
                EXPECT_EQ(cam->cameraMode, Mode::TPS);  // no trailer: back to third person at once
                EXPECT_EQ(rig().parent(), nullptr);
                break;
        }
    }
}

TEST_F(VehicleCamera, LookBackTurnsTheThirdPersonViewAround) {
    cam->useOcclusion = false;
    cam->tPSMode = ZEVO_Camera::TPSMode::TPS1;
    Frames(5);
    ZEVO_InputManager::Instance()->LookBackCamera(true);
    Frames(3);
    const glm::vec3 d = rig().position() - car->CenterPosition();
    // The same projection that is close to minus the distance in the normal view now has to be
    // close to plus the distance.
    EXPECT_GT(glm::dot(d, car->transform().forward()), cam->TPSDistance - 0.5f);  // now in front
    ZEVO_InputManager::Instance()->LookBackCamera(false);
    // No frame runs in between: the release reaches the camera directly from the input manager.
    EXPECT_FALSE(cam->lookBackNow);
}

TEST_F(VehicleCamera, ModeSwitchSkipsModesThatAreOffOrHaveNoPoint) {
    // Calls the switch without a mode, which moves on to the next allowed one. No frames run here,
    // so it records the mode as chosen, before a later frame could replace it.
    auto cycle = [&](int n) {
        std::vector<Mode> seen;
        for (int i = 0; i < n; ++i) {
            cam->ChangeCamera();
            seen.push_back(cam->cameraMode);
        }
        return seen;
    };
    // No hood or wheel point on the car: never FPS or WHEEL, whatever the switches say.
    cam->cameraSwitchCount = 0;
    // Fourteen switches are at least two rounds of the seven modes, so a wrong mode on the second
    // round is caught as well.
    auto seen = cycle(14);
    for (Mode m : seen) {
        EXPECT_NE(m, Mode::FPS);
        EXPECT_NE(m, Mode::WHEEL);
        EXPECT_NE(m, Mode::TOP);  // off by default
    }
    // Every optional mode off: third person and truck-and-trailer only.
    cam->useHoodCameraMode = cam->useWheelCameraMode = cam->useFixedCameraMode = false;
    cam->useCinematicCameraMode = cam->useTopCameraMode = false;
    cam->cameraSwitchCount = 0;
    // Starting from third person at count 0, the next mode left is truck and trailer. It shows up
    // even without a trailer because the return to third person needs a frame.
    EXPECT_EQ(cycle(4), (std::vector<Mode>{Mode::TRUCKTRAILER, Mode::TPS, Mode::TRUCKTRAILER, Mode::TPS}));

    // With both points and every mode on, the full round.
    AddCameraPoints();
    // Top view has to be switched on explicitly, as it is off by default.
    cam->useHoodCameraMode = cam->useWheelCameraMode = cam->useFixedCameraMode = true;
    cam->useCinematicCameraMode = cam->useTopCameraMode = true;
    cam->cameraSwitchCount = 0;
    // The seventh switch closes the round at third person.
    EXPECT_EQ(cycle(7), (std::vector<Mode>{Mode::FPS, Mode::WHEEL, Mode::FIXED, Mode::CINEMATIC, Mode::TOP,
                                           Mode::TRUCKTRAILER, Mode::TPS}));
}

TEST_F(VehicleCamera, TheChangeCameraKeyCyclesTheMode) {
    AddCameraPoints();
    Hub();
    std::vector<Mode> seen;
    for (int i = 0; i < 3; ++i) {
        Set(Keyboard(), "c", 1);
        Frames(1);
        // The key has to go up again before it can count as a new press. One press gives one step,
        // however many frames follow.
        Set(Keyboard(), "c", 0);
        Frames(2);
        seen.push_back(cam->cameraMode);
    }
    EXPECT_EQ(seen, (std::vector<Mode>{Mode::FPS, Mode::WHEEL, Mode::FIXED}));
    EXPECT_EQ(rig().parent(), &ZEVO_FixedCamera::Instance()->transform());
}

TEST_F(VehicleCamera, AModeWrittenByOtherCodeIsPlacedInTheNextLateFrame) {
    AddCameraPoints();
    cam->cameraMode = Mode::FPS;  // as the mission finish or the enter/exit manager do
    // The write alone moves nothing. The difference between the mode and the last mode is still
    // open until the next frame.
    EXPECT_EQ(rig().parent(), nullptr);
    EXPECT_EQ(cam->lastCameraMode, Mode::TPS);
    Frames(1);
    EXPECT_EQ(cam->lastCameraMode, Mode::FPS);
    EXPECT_EQ(rig().parent(), hood);
    EXPECT_FLOAT_EQ(actual()->fieldOfView, cam->hoodCameraFOV);  // set at once by the reset
}

TEST_F(VehicleCamera, OcclusionPullsTheCameraInFrontOfAWall) {
    cam->useOcclusion = true;
    Frames(20);
    // A zero vector stands for nothing in the way, so the view has to be clear before the wall is
    // added.
    ASSERT_EQ(cam->occluded, glm::vec3(0.0f));
    // A wall between the car and the third-person camera.
    rw::SceneObject* wall = rw::SceneObject::Create("Wall");
    // The car looks along +z and the camera hangs behind it, so a wall at z -3.5 cuts the line
    // between them.
    wall->transform().SetPosition(car->transform().position() + glm::vec3(0, 1, -3.5f));
    wall->AddComponent<rw::BoxCollider>()->size = {10, 4, 0.5f};
    Frames(3);
    ASSERT_NE(cam->occluded, glm::vec3(0.0f));
    EXPECT_GT(rig().position().z, car->transform().position().z - 3.5f);  // on the car's side of the wall
    // The wheel view gives way to third person while something is in between.
    AddCameraPoints();
    // The wheel point is moved 6 m back, beyond the wall, so the line from the car to it is
    // blocked too.
    wheel->SetLocalPosition({0, 0.5f, -6.0f});
    cam->ChangeCamera(Mode::WHEEL);
    Frames(3);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
}

TEST_F(VehicleCamera, AutoFocusOnACarWithoutRenderersKeepsTheAuthoredDistanceAndHeight) {
    const float distance = cam->TPSDistance, height = cam->TPSHeight;
    // A distance that was tiny from the start would make the later checks pass for nothing.
    ASSERT_GT(distance, 1.0f);
    cam->TPSAutoFocus = true;
    // Focusing is tried both directly and through the reset. Without renderers there are no bounds
    // to fit, and a size of zero taken at face value would put the camera inside the car.
    cam->AutoFocus(0.5f);
    cam->ResetCamera();  // focuses again on the way into third person
    Frames(100);
    // Exact comparison: the values must not be touched, not merely end up close.
    EXPECT_EQ(cam->TPSDistance, distance);
    EXPECT_EQ(cam->TPSHeight, height);
    EXPECT_GT(glm::distance(rig().position(), car->transform().position()), 1.0f);  // not inside the car
}

TEST_F(VehicleCamera, TheRenderingSwitchDeactivatesTheActualCamera) {
    // The object is kept by reference, so it can still be checked after it has been deactivated.
    rw::SceneObject& camObj = actual()->object();
    // Switching off goes through the message by name, switching on through the direct call, so
    // both ways in are covered.
    cam->object().SendMessage("ToggleCamera", false);
    Frames(1);
    EXPECT_FALSE(camObj.activeSelf());
    EXPECT_FALSE(cam->IsCameraActive());
    cam->ToggleCamera(true);
    Frames(1);
    EXPECT_TRUE(camObj.activeSelf());
}

TEST_F(VehicleCamera, SetTargetMessageFollowsAnotherVehicle) {
    // The second car is not registered as the player, so the target can change only through the
    // message.
    ZEVO_CarController* other = SpawnCar({8, 0.6f, 0}, /*registerAsPlayer=*/false);
    ASSERT_NE(other, nullptr);
    cam->object().SendMessage("SetTarget", static_cast<rw::Object*>(&other->object()));
    EXPECT_EQ(cam->cameraTarget.playerVehicle.Get(), other);
}

TEST_F(VehicleCamera, StartRotationAppliesOnceAndOrbitReturnsOnlyWhileMoving) {
    // The x component is the pitch and ends up in orbitY, the y component is the heading and ends
    // up in orbitX.
    cam->TPSStartRotation = {10, 30, 0};
    cam->ResetCamera();
    EXPECT_FLOAT_EQ(cam->orbitX, 30.0f);
    EXPECT_FLOAT_EQ(cam->orbitY, 10.0f);
    // The start rotation is cleared once used, which is why the second reset brings the orbit back
    // to 0.
    EXPECT_EQ(cam->TPSStartRotation, glm::vec3(0.0f));
    cam->ResetCamera();
    EXPECT_FLOAT_EQ(cam->orbitX, 0.0f);

    // A drag orbits (look input does not, by default); at rest the orbit stays. An
    // orbit starts from the current view's heading, and a heading of exactly 0 reads
    // as no orbit: the car stands turned a little.
    car->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
    Frames(30);
    cam->OnDrag({200, 0});
    // Three seconds at rest: an orbit that returned without the car moving would have had time to
    // do so.
    Frames(150);
    EXPECT_NE(cam->orbitX, 0.0f);
}

// A separate fixture, so that these cameras are tested without the vehicle rig and its player car.
class AuxiliaryCameras : public ControlTest {};

TEST_F(AuxiliaryCameras, ShowroomPitchStaysInRangeWhateverTheDrags) {
    rw::SceneObject* target = rw::SceneObject::Create("Showroom car");
    rw::SceneObject* rigObj = rw::SceneObject::Create("Showroom camera");
    auto* show = rigObj->AddComponent<ZEVO_ShowroomCamera>();
    // The target has to be set before the first frame, because the camera switches itself off when
    // it finds none.
    show->target = target;
    // The large drags push far past both ends of the range, and the small one follows from the
    // upper or lower stop.
    for (float dy : {-5000.0f, 5000.0f, 300.0f}) {
        show->OnDrag({0, dy});
        Frames(2);
        EXPECT_GE(show->orbitY, show->minY);
        EXPECT_LE(show->orbitY, show->maxY);
    }
    Frames(60);  // eased in unscaled time
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), target->transform().position()), show->distance, 0.05f);
    // The angle is wrapped before it is clamped: -400 plus 360 gives -40, which is in range.
    // Clamping alone would give -90.
    EXPECT_DOUBLE_EQ(ZEVO_ShowroomCamera::ClampAngle(-400, -90, 90), -40);
}

TEST_F(AuxiliaryCameras, ShowroomWithoutTargetWarnsAndSwitchesOff) {
    // Has to exist before the frame that logs the warning.
    rw::LogCapture log;
    auto* show = rw::SceneObject::Create("Showroom camera")->AddComponent<ZEVO_ShowroomCamera>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Camera target not found!", rw::LogLevel::Warning));
    EXPECT_FALSE(show->enabled());
}

TEST_F(AuxiliaryCameras, CinematicFieldOfViewFollowsItsAnimatedChild) {
    ZEVO_CinematicCamera* cine = ZEVO_CinematicCamera::Instance();
    rw::SceneObject* child = rw::SceneObject::Create("Animated", &cine->transform());
    auto* fov = child->AddComponent<ZEVO_FOVForCinematicCamera>();
    fov->FOV = 22;
    Frames(1);
    EXPECT_FLOAT_EQ(cine->targetFOV, 22.0f);
    // A second value shows that the field of view is read again each frame and not just once at
    // the start.
    fov->FOV = 35;
    Frames(1);
    EXPECT_FLOAT_EQ(cine->targetFOV, 35.0f);
}

TEST_F(VehicleCamera, TheFixedSpotTracksOnlyInFixedModeAndJumpsAheadWhenLeftBehind) {
    ZEVO_FixedCamera* fixed = ZEVO_FixedCamera::Instance();
    // A spot away from the car, so that tracking in the wrong mode would move it visibly.
    fixed->transform().SetPosition({30, 5, 30});
    Frames(10);
    EXPECT_EQ(fixed->transform().position(), glm::vec3(30, 5, 30));  // not tracking in TPS

    cam->ChangeCamera(Mode::FIXED);
    Frames(1);
    ASSERT_TRUE(fixed->canTrackNow);
    // 120 m behind the car is out of range, so the next frame has to place the spot anew.
    fixed->transform().SetPosition(car->transform().position() + glm::vec3(0, 2, -120));
    Frames(1);
    const glm::vec3 rel = fixed->transform().position() - car->transform().position();
    EXPECT_LT(glm::length(rel), fixed->maxDistance);
    // Height is taken out of both directions, so the angle compares headings only.
    const glm::vec3 flat = glm::normalize(glm::vec3(rel.x, 0, rel.z));
    const glm::vec3 fwd = car->transform().forward();
    // The extra half degree allows for rounding and for the car's movement within the frame.
    EXPECT_GT(glm::dot(flat, glm::normalize(glm::vec3(fwd.x, 0, fwd.z))), std::cos(glm::radians(15.5f)))
        << "within 15 degrees of the car's heading";

    cam->ChangeCamera(Mode::TPS);
    Frames(2);
    EXPECT_FALSE(fixed->canTrackNow);  // every other reset stops the tracking
}

TEST_F(ControlTest, TheCameraTemplateBuildsARigThatFollowsThePlayer) {
    rw::LogCapture log;
    Floor();
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_Camera");
    ASSERT_TRUE(tmpl);
    rw::SceneObject* rigObj = rw::Instantiate(*tmpl);
    auto* cam = rigObj->GetComponent<ZEVO_Camera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->actualCamera);
    EXPECT_TRUE(cam->actualCamera->object().CompareTag("MainCamera"));
    EXPECT_EQ(cam->pivot->name(), "Pivot");
    // Checked before the car is spawned, so it covers the rig alone.
    EXPECT_EQ(log.Count(rw::LogLevel::Warning) + log.Count(rw::LogLevel::Error), 0);
    // A car with renderers: auto-focus fits the distance to its size.
    ZEVO_CarController* car =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    ASSERT_NE(car, nullptr);
    Frames(60);
    EXPECT_EQ(cam->cameraTarget.playerVehicle.Get(), car);
    // The distance has to leave 6.5 for a value fitted to the model. The wide bounds below only
    // ask for a sensible one, so a changed model does not break the test.
    EXPECT_NE(cam->TPSDistance, 6.5f);
    EXPECT_GT(cam->TPSDistance, 3.0f);
    EXPECT_LT(glm::distance(rigObj->transform().position(), car->CenterPosition()), 20.0f);
}

TEST_F(ControlTest, ThirdPersonFieldOfViewWidensWithSpeed) {
    struct Case {
        ZEVO_Camera::TPSMode mode;
        float kmh, fov;
    };
    // The two styles widen at different rates: TPS1 needs 180 km/h for the 50 degrees that TPS2
    // reaches at 130.
    const Case cases[] = {
        {ZEVO_Camera::TPSMode::TPS2, 130, 50.0f},
        {ZEVO_Camera::TPSMode::TPS2, 300, 60.0f},
        {ZEVO_Camera::TPSMode::TPS1, 180, 50.0f},
        {ZEVO_Camera::TPSMode::TPS1, 400, 60.0f},
    };
    ZEVO_Camera* cam = CameraRig();
    cam->useOcclusion = false;
    ZEVO_CarController* car = SpawnCar({0, 50, 0});  // in the air: no ground, no friction
    ASSERT_NE(car, nullptr);
    car->Rigid()->useGravity = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h");
        cam->tPSMode = c.mode;
        for (int i = 0; i < 3; ++i) {
            // The velocity is set again before each frame, so drag cannot lower it. The division
            // turns km/h into m/s: 180 becomes 50.
            car->Rigid()->SetVelocity(car->transform().forward() * (c.kmh / 3.6f));
            Frames(1);
        }
        // The car has to report the wanted speed first, otherwise a wrong field of view could not
        // be blamed on the camera.
        ASSERT_NEAR(car->absoluteSpeed(), c.kmh, 1.0f);
        EXPECT_NEAR(cam->targetFieldOfView, c.fov, 0.2f);
    }
}

TEST_F(AuxiliaryCameras, CarSelectionCircles) {
    rw::SceneObject* target = rw::SceneObject::Create("Selected car");
    target->transform().SetPosition({2, 0, 3});
    rw::SceneObject* rigObj = rw::SceneObject::Create("Selection camera");
    // Kept inactive until the target is set, so the component does not start without one.
    rigObj->SetActive(false);
    auto* sel = rigObj->AddComponent<ZEVO_CameraCarSelection>();
    sel->target = target;
    rigObj->SetActive(true);
    // Read after activation, so that only the turning during the frames below is measured.
    const float x0 = sel->x;
    Frames(50);  // one second
    // The angle grows by half the speed value per second, so a speed of 10 would give 5 degrees
    // here.
    EXPECT_NEAR(sel->x - x0, sel->speed * 0.5f, 0.2f);
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), target->transform().position()), sel->distance, 1e-3f);
    const glm::vec3 toTarget = glm::normalize(target->transform().position() - rigObj->transform().position());
    // A dot product above 0.999 means the camera points at the target to within about 2.6 degrees.
    EXPECT_GT(glm::dot(rigObj->transform().forward(), toTarget), 0.999f);
    EXPECT_NEAR(rw::Mathf::EulerAngles(rigObj->transform().rotation()).x, sel->angle, 0.01f);
}
