// In-car views: the camera points, the dashboard's steering wheel, needles and
// interior lights, and the hood camera's joint check.
#include <gtest/gtest.h>

#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "tests/vehicle/input/InputFixture.hpp"
#include "vehicle/Others/ZEVO_Exterior_Cameras.hpp"
#include "vehicle/Others/ZEVO_HoodCamera.hpp"
#include "vehicle/Others/ZEVO_Visual_Dashboard.hpp"
#include "vehicle/Others/ZEVO_WheelCamera.hpp"

using input_test::VehicleInputTest;  // the vehicle input tests' world
using rw::Mathf;

namespace {

// A text object of the cockpit: remembers what the dial wrote.
class TestDialText : public rw::Component {
    RW_TYPE(TestDialText, rw::Component)
public:
    std::string text;
    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace

RW_REGISTER(TestDialText, t) { t.Method("SetText", &TestDialText::SetText); }

class InCarViews : public VehicleInputTest {
protected:
    // A vehicle root with a dashboard and no axles or engine (the root's
    // aggregates then stay as the test sets them).
    ZEVO_CarController* BareCar(ZEVO_Visual_Dashboard** dash, rw::SceneObject** wheel) {
        rw::SceneObject* root = rw::SceneObject::Create("Car");
        root->SetActive(false);
        root->AddComponent<rw::Rigidbody>()->useGravity = false;
        auto* car = root->AddComponent<ZEVO_CarController>();
        rw::SceneObject* d = rw::SceneObject::Create("Dashboard", &root->transform());
        *wheel = rw::SceneObject::Create("SteeringWheel", &d->transform());
        *dash = d->AddComponent<ZEVO_Visual_Dashboard>();
        (*dash)->steeringWheel = *wheel;
        root->SetActive(true);
        return car;
    }
};

TEST_F(InCarViews, TheTemplateNestsInAVehicleAndFindsItsPoints) {
    rw::LogCapture log;
    const rw::Json desc = rw::Json::parse(R"({"name": "Car",
        "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "ZEVO_CarController"}],
        "children": [{"template": "ZEVO_InCarViews"}]})");
    rw::LoadContext ctx("in-car views test");
    rw::SceneObject* car = rw::BuildObject(desc, ctx, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(ctx.warnings(), 0);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
    auto* ext = car->GetComponentInChildren<ZEVO_Exterior_Cameras>(true);
    ASSERT_NE(ext, nullptr);
    ASSERT_NE(ext->HoodCamera(), nullptr);
    ASSERT_NE(ext->WheelCamera(), nullptr);
    EXPECT_EQ(ext->HoodCamera()->name(), "HoodCamera");
    auto* dash = car->GetComponentInChildren<ZEVO_Visual_Dashboard>(true);
    ASSERT_NE(dash, nullptr);
    ASSERT_TRUE(dash->steeringWheel);
    EXPECT_EQ(dash->steeringWheel->name(), "SteeringWheel");
    ASSERT_TRUE(dash->rPMDial.dial);
    EXPECT_EQ(dash->rPMDial.dial->name(), "RPMNeedle");
    ASSERT_TRUE(dash->speedDial.dial);
}

TEST_F(InCarViews, SteeringWheelTurnsThreeTimesTheSteerAngleSmoothly) {
    ZEVO_Visual_Dashboard* dash = nullptr;
    rw::SceneObject* wheel = nullptr;
    ZEVO_CarController* car = BareCar(&dash, &wheel);
    Frames(1);
    car->steerAngle = 30.0f;
    Frames(1);
    // One frame of 0.02 s at rate 5 × 3: 30 % of the way to 90 degrees.
    EXPECT_NEAR(Mathf::Angle(wheel->transform().localRotation(), Mathf::Identity()), 27.0f, 0.5f);
    Frames(100);
    const glm::quat q = wheel->transform().localRotation();
    EXPECT_NEAR(Mathf::Angle(q, Mathf::Identity()), 90.0f, 0.1f);
    // About −z: +x turns to −y.
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(x.y, -1.0f, 1e-3f);
}

TEST_F(InCarViews, NeedlesFollowEngineSpeedAndSpeedWithTheirText) {
    ZEVO_Visual_Dashboard* dash = nullptr;
    rw::SceneObject* wheel = nullptr;
    ZEVO_CarController* car = BareCar(&dash, &wheel);
    rw::SceneObject* needle = rw::SceneObject::Create("RPMNeedle", &dash->transform());
    rw::SceneObject* text = rw::SceneObject::Create("RPMText", &dash->transform());
    auto* label = text->AddComponent<TestDialText>();
    dash->rPMDial.dial = needle;
    dash->rPMDial.text = text;
    dash->rPMDial.Init();
    car->engineRPM = 3000.0f;
    dash->Dials();
    EXPECT_NEAR(Mathf::Angle(needle->transform().localRotation(), Mathf::Identity()), 150.0f, 0.01f);
    const glm::vec3 x = needle->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_LT(x.y, 0.0f);  // a negative turn about +z
    EXPECT_EQ(label->text, "3000");
    EXPECT_EQ(dash->rPMDial.textValue, "3000");
}

TEST_F(InCarViews, InteriorLightsStayAsTheyAreOnACarWithoutLights) {
    ZEVO_Visual_Dashboard* dash = nullptr;
    rw::SceneObject* wheel = nullptr;
    BareCar(&dash, &wheel);
    auto* light = rw::SceneObject::Create("Dome", &dash->transform())->AddComponent<rw::Light>();
    light->intensity = 0.7f;
    dash->interiorLights.push_back({light, 1.0f, rw::LightRenderMode::ForcePixel});
    dash->interiorLights.back().Init();
    EXPECT_EQ(light->renderMode, rw::LightRenderMode::ForcePixel);
    Frames(3);
    EXPECT_FLOAT_EQ(light->intensity, 0.7f);
    // Switched directly, a light goes on with the low beams and off without them.
    dash->interiorLights.back().Update(true);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    dash->interiorLights.back().Update(false);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);
}

TEST_F(InCarViews, HoodCameraJointWithoutBodyIsConnectedOrRemoved) {
    // On a vehicle: connected to the vehicle's body.
    ZEVO_CarController* car = SpawnCar(false, true);
    ASSERT_NE(car, nullptr);
    rw::SceneObject* hood = rw::SceneObject::Create("HoodCamera", &car->transform());
    hood->SetActive(false);
    hood->AddComponent<rw::Rigidbody>();
    auto* joint = hood->AddComponent<rw::ConfigurableJoint>();
    hood->AddComponent<ZEVO_HoodCamera>();
    hood->SetActive(true);
    Frames(1);
    EXPECT_EQ(joint->connectedBody.Get(), car->Rigid());

    // Without a vehicle: the joint and the body go, with an error naming the root object.
    rw::LogCapture log;
    rw::SceneObject* lone = rw::SceneObject::Create("Loose Camera Rig");
    rw::SceneObject* point = rw::SceneObject::Create("HoodCamera", &lone->transform());
    point->SetActive(false);
    point->AddComponent<rw::Rigidbody>();
    point->AddComponent<rw::ConfigurableJoint>();
    point->AddComponent<ZEVO_HoodCamera>();
    point->SetActive(true);
    Frames(2);
    EXPECT_EQ(point->GetComponent<rw::ConfigurableJoint>(), nullptr);
    EXPECT_EQ(point->GetComponent<rw::Rigidbody>(), nullptr);
    EXPECT_TRUE(log.Contains("Loose Camera Rig", rw::LogLevel::Error));
}
