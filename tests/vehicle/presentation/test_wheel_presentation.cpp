// The hatchback on the test track: wheel models, damage hooks, skid marks,
// slip smoke, sparks, exhausts, calipers and wheel blur.
#include "tests/vehicle/drivetrain/DrivetrainTrack.hpp"

#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "vehicle/Others/ZEVO_Caliper.hpp"
#include "vehicle/Others/ZEVO_Exhaust.hpp"
#include "vehicle/Others/ZEVO_Exhausts.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Others/ZEVO_Skidmarks.hpp"
#include "vehicle/Others/ZEVO_SkidmarksManager.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Others/ZEVO_WheelSlipParticles.hpp"

namespace {

using rw::Mathf;

// Puts the hatchback on the track and checks what the player sees of its wheels, exhausts and
// contacts against the physics state behind it. Some tests install an input function with Drive,
// let RunSeconds advance the simulation and look at the result. Others write a state by hand and
// call the component's update method directly, so that no simulation step can change the values in
// between. The skid marks belong to a service shared by the scene, and DrawnQuads rebuilds their
// mesh before it is read.
class WheelPresentation : public DrivetrainTrack {
protected:
    void SetUp() override {
        DrivetrainTrack::SetUp();
        LoadTrack();
        RunSeconds(0.5f);  // settle
    }
    // Matches the full object name and returns null when no wheel has it; the tests use the result
    // unchecked, so a renamed wheel object must be renamed here too.
    ZEVO_WheelCollider* Wheel(const char* name) {
        for (const auto& ref : car->AllWheelColliders())
            if (ref->object().name() == name) return ref.Get();
        return nullptr;
    }
    // Ground 0 is asphalt and 1 is grass. The index must belong to an existing entry: a negative
    // one would turn into a huge number in the cast.
    static ZEVO_Skidmarks* Marks(int ground) {
        return ZEVO_Singleton<ZEVO_SkidmarksManager>::Instance()->skidmarks[static_cast<size_t>(ground)].Get();
    }
    // Quads with area in the mesh, rebuilt here from the ring (the scene may
    // use the worker, whose timing a test should not depend on).
    static size_t DrawnQuads(ZEVO_Skidmarks* m) {
        // DrawRaw refreshes the mesh from the ring, so a caller that wants to read the vertices
        // itself has to call this method first.
        m->DrawRaw();
        size_t n = 0;
        const auto& v = m->mesh->vertices();
        // Every four vertices form one quad, and the cross product of two edges from its first
        // corner gives the area: a mark 0.3 m wide and 1 m long yields 0.3. Quads collapsed at a
        // gap have no area and are not counted.
        for (size_t k = 0; k + 3 < v.size(); k += 4)
            if (glm::length(glm::cross(v[k + 1] - v[k], v[k + 2] - v[k])) > 1e-4f) ++n;
        return n;
    }
    // A quaternion and its negative describe the same rotation, so the angle between the two is
    // compared and not their components.
    static bool Near(const glm::quat& a, const glm::quat& b) { return Mathf::Angle(a, b) < 0.05f; }
};

TEST_F(WheelPresentation, ModelsFollowTheirCollidersPoseAndSpin) {
    // The four input values are used as throttle, brake, steering and handbrake. Here the car
    // pulls away for two seconds and then coasts with the steering held, so that spin and steer
    // angle both enter the pose.
    Drive([](float t, ZEVO_CarController&) { return DriveInput{t < 2 ? 0.6f : 0.0f, 0, 0.4f, 0}; });
    RunSeconds(2.5f);
    for (const auto& ref : car->AllWheelColliders()) {
        ZEVO_WheelCollider* w = ref.Get();
        rw::SceneObject* pivot = w->wheelModel.Get();
        ASSERT_TRUE(pivot);
        // Finding the prefix at position 0 means that the name starts with it. The wheelModel
        // reference leads to a pivot object.
        EXPECT_EQ(pivot->name().rfind("Pivot_WheelModel_", 0), 0u) << pivot->name();
        glm::vec3 pos;
        glm::quat rot;
        w->WheelCollider()->GetWorldPose(pos, rot);
        EXPECT_LT(glm::distance(pivot->transform().position(), pos), 1e-4f) << w->object().name();
        // Spin about X and steering about Y are applied on top of the collider object's own
        // rotation, which carries the attitude of the car body.
        const glm::quat expected =
            w->transform().rotation() * Mathf::Euler(w->wheelRotation, w->WheelCollider()->steerAngle, 0.0f);
        EXPECT_TRUE(Near(pivot->transform().rotation(), expected)) << w->object().name();
    }
    // A wheel at 100 rpm turns its model by 600 degrees a second: 12 in a 0.02 s frame.
    ZEVO_WheelCollider* w = Wheel("WheelCollider_RL");
    w->_filteredRpm = 100.0f;
    w->wheelRotation = 0.0f;
    // The method is called outside a step, so one call stands for one frame, and clearing
    // wheelRotation first leaves just this call's turn to be read.
    w->WheelAlign();
    EXPECT_NEAR(w->wheelRotation, 12.0f, 1e-3f);
}

TEST_F(WheelPresentation, OffsetCamberAndCasterMirrorLeftAndRight) {
    ZEVO_WheelCollider* left = Wheel("WheelCollider_RL");
    ZEVO_WheelCollider* right = Wheel("WheelCollider_RR");
    // Both wheels get identical settings, so a difference in sign below must come from the
    // alignment itself. Zero caster and zero rpm keep other rotations from tilting the up axis.
    for (ZEVO_WheelCollider* w : {left, right}) {
        w->offset = 0.05f;
        w->camber = 6.0f;
        w->caster = 0.0f;
        w->_filteredRpm = 0.0f;
        w->WheelAlign();
    }
    // Positions are compared in the car's own space, where the left side has negative x; moving
    // inward is therefore +0.05 on the left and -0.05 on the right.
    auto local = [&](ZEVO_WheelCollider* w) {
        return car->transform().InverseTransformPoint(w->wheelModel->transform().position());
    };
    glm::vec3 pos;
    glm::quat rot;
    left->WheelCollider()->GetWorldPose(pos, rot);
    // Both move 5 cm toward the car's centre.
    EXPECT_NEAR(local(left).x - car->transform().InverseTransformPoint(pos).x, 0.05f, 1e-3f);
    right->WheelCollider()->GetWorldPose(pos, rot);
    EXPECT_NEAR(local(right).x - car->transform().InverseTransformPoint(pos).x, -0.05f, 1e-3f);
    // The tops lean opposite ways by the camber.
    const glm::vec3 upL = car->transform().InverseTransformDirection(left->wheelModel->transform().up());
    const glm::vec3 upR = car->transform().InverseTransformDirection(right->wheelModel->transform().up());
    EXPECT_NEAR(upL.x, -upR.x, 1e-3f);
    // The x part of a unit up vector leaning by 6 degrees is sin 6°, about 0.105.
    EXPECT_NEAR(std::fabs(upL.x), std::sin(6.0f * Mathf::Deg2Rad), 2e-3f);
}

TEST_F(WheelPresentation, DeflateAndInflateChangeTheRadiusAndBack) {
    ZEVO_WheelCollider* w = Wheel("WheelCollider_FL");
    rw::WheelCollider* wc = w->WheelCollider();
    const float radius = wc->radius;
    w->Deflate();
    EXPECT_TRUE(w->deflated);
    EXPECT_FLOAT_EQ(wc->radius, 0.8f * radius);
    // Shrinking again would leave 0.64 of the radius, so a second call on a flat tyre must change
    // nothing.
    w->Deflate();  // already flat
    EXPECT_FLOAT_EQ(wc->radius, 0.8f * radius);
    // The radius changes at once, but the friction is checked after some simulated time because it
    // is brought up to date while the simulation runs.
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 0.25f);
    EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, 0.25f);
    w->Inflate();
    EXPECT_FALSE(w->deflated);
    EXPECT_FLOAT_EQ(wc->radius, radius);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 1.0f);
    w->Inflate();  // a sound tyre
    EXPECT_FLOAT_EQ(wc->radius, radius);

    // A reload while flat keeps the real radius: inflating restores it and a
    // second deflate does not compound.
    w->Deflate();
    // Switching the component off and on stands in for the reload. If it took the flat radius as
    // the real one, inflating would stop at 0.8 of the radius and the next deflate would reach
    // 0.64.
    w->SetEnabled(false);
    w->SetEnabled(true);
    w->Inflate();
    EXPECT_FLOAT_EQ(wc->radius, radius);
    w->Deflate();
    EXPECT_FLOAT_EQ(wc->radius, 0.8f * radius);
}

TEST_F(WheelPresentation, ADetachedWheelRollsAwayAndRepairPutsItBack) {
    ZEVO_WheelCollider* w = Wheel("WheelCollider_FR");
    // The count taken beforehand shows that two calls to DetachWheel add exactly one body.
    const size_t bodies = rw::FindObjectsOfType<rw::Rigidbody>().size();
    // The tyre is flattened first so that the repair further down has two kinds of damage to undo.
    w->Deflate();
    w->DetachWheel();
    w->DetachWheel();  // already off
    EXPECT_FALSE(w->WheelCollider()->enabled());
    EXPECT_EQ(rw::FindObjectsOfType<rw::Rigidbody>().size(), bodies + 1);
    // The collider is off right after the call, while the model is hidden by a later alignment, so
    // some frames must pass before it is checked.
    RunSeconds(0.1f);
    EXPECT_FALSE(w->wheelModel->activeSelf());  // hidden by the alignment
    // The loose wheel is recognised by the pivot prefix in its name. The loop keeps the last
    // match, so it relies on no other body using that prefix.
    rw::Rigidbody* loose = nullptr;
    for (rw::Rigidbody* b : rw::FindObjectsOfType<rw::Rigidbody>())
        if (b->object().name().rfind("Pivot_", 0) == 0) loose = b;
    ASSERT_TRUE(loose);
    rw::Transform* collider = loose->transform().Find("MeshCollider");
    ASSERT_TRUE(collider);
    auto* hull = collider->object().GetComponent<rw::MeshCollider>();
    ASSERT_TRUE(hull);
    EXPECT_TRUE(hull->convex);
    EXPECT_EQ(loose->object().layer(), rw::Layers::NameToLayer("ZEVO_DetachablePart"));

    // One repair call brings back the collider, the visible model and the tyre pressure, without a
    // step in between.
    w->OnRepair();
    EXPECT_TRUE(w->WheelCollider()->enabled());
    EXPECT_TRUE(w->wheelModel->activeSelf());
    EXPECT_FALSE(w->deflated);
    w->OnRepair();  // attached: nothing
    EXPECT_TRUE(w->WheelCollider()->enabled());
}

TEST_F(WheelPresentation, AHandbrakeTurnLaysMarksSmokeAndHeat) {
    // Full throttle for 3.5 s builds up speed; the last two seconds add full steering and the
    // handbrake to make the tyres slide.
    Drive([](float t, ZEVO_CarController&) { return t < 3.5f ? DriveInput{1, 0, 0, 0} : DriveInput{1, 0, -1, 1}; });
    RunSeconds(5.5f);
    ZEVO_Skidmarks* asphalt = Marks(0);
    ASSERT_TRUE(asphalt);
    EXPECT_GT(asphalt->numMarks, 20);
    EXPECT_GT(DrawnQuads(asphalt), 10u);
    // The marks lie under the car's path, on the ground.
    const glm::vec3 car0 = car->transform().position();
    const auto& v = asphalt->mesh->vertices();
    size_t near = 0;
    // Each comparison adds 0 or 1. A vertex counts when it is within 15 m of the car and between
    // 0.01 and 0.03 high; a quarter of them is enough, since the ring also holds marks from
    // farther back.
    for (const glm::vec3& p : v) near += glm::distance(p, car0) < 15.0f && std::fabs(p.y - 0.02f) < 0.01f;
    EXPECT_GT(near, v.size() / 4);
    ZEVO_Particles* particles = car->Particles();
    ASSERT_TRUE(particles);
    bool smoking = false;
    float hottest = 0;
    for (auto& entry : particles->wheelParticles) {
        // Each wheel has one emitter per ground, in the order of the grounds. Any one wheel may
        // supply the smoke, but no wheel may raise grass dust on asphalt.
        ASSERT_EQ(entry.allWheelParticles.size(), 3u);
        smoking = smoking || entry.allWheelParticles[0]->WheelParticles()->isEmitting();
        EXPECT_FALSE(entry.allWheelParticles[1]->WheelParticles()->isEmitting());  // grass dust
        hottest = std::max(hottest, entry.wheelCollider->totalWheelTemp);
    }
    EXPECT_TRUE(smoking);
    EXPECT_GT(hottest, 20.0f);
}

TEST_F(WheelPresentation, ACarStraddlingTwoGroundsMarksBoth) {
    // Left wheels on the asphalt, right wheels on the grass patch (its edge is x = 45).
    car->transform().SetPosition({45.0f, 0.1f, 30.0f});
    RunSeconds(0.5f);
    // Pull away, then lock the wheels: they slide on both grounds at once.
    Drive([](float t, ZEVO_CarController&) { return t < 3.0f ? DriveInput{1, 0, 0, 0} : DriveInput{0, 1, 0, 1}; });
    RunSeconds(4.0f);

    // The ground under each rear wheel is checked before the marks, so a car that slid off the
    // edge shows up as that and not merely as missing marks.
    EXPECT_EQ(Wheel("WheelCollider_RL")->groundIndex, 0);
    EXPECT_EQ(Wheel("WheelCollider_RR")->groundIndex, 1);
    EXPECT_GT(DrawnQuads(Marks(0)), 5u);
    EXPECT_GT(DrawnQuads(Marks(1)), 5u);
}

TEST_F(WheelPresentation, SparksOnAHitAndAlongAScrape) {
    ZEVO_Particles* particles = car->Particles();
    // The sizes are asserted because the code below indexes into these lists.
    ASSERT_EQ(particles->contactSparkeList.size(), 5u);
    ASSERT_EQ(particles->scratchSparkeList.size(), 5u);
    ASSERT_EQ(particles->wheelSparkleList.size(), 4u);
    // Any box collider in the scene will do: the contact is made up by hand and takes just a
    // collider and its layer from it.
    rw::SceneObject* wall = rw::FindObjectOfType<rw::BoxCollider>()->objectPtr();
    rw::Contact hit;
    hit.collider = wall->GetComponent<rw::BoxCollider>();
    hit.contacts = {{.point = {1, 0.5f, 2}}, {.point = {1, 0.5f, 2.4f}}};
    hit.impulse = {0, 0, 2500};

    // The values 4.9 and 5.0 bracket the speed needed for a burst, and 5.0 itself already counts.
    hit.relativeVelocity = {0, 0, 4.9f};
    car->OnContactBegin(hit);
    for (auto& p : particles->contactSparkeList) EXPECT_FALSE(p->isPlaying());
    hit.relativeVelocity = {0, 0, 5.0f};
    car->OnContactBegin(hit);
    rw::ParticleSystem* burst = particles->contactSparkeList[0].Get();
    EXPECT_TRUE(burst->isEmitting());
    // A hit lights a single emitter at the first contact point, even though this contact has two.
    EXPECT_FALSE(particles->contactSparkeList[1]->isPlaying());
    EXPECT_LT(glm::distance(burst->transform().position(), glm::vec3(1, 0.5f, 2)), 1e-4f);

    // A scrape at 6 m/s lights one scratch emitter per contact point.
    hit.relativeVelocity = {0, 0, 6.0f};
    const int filter = particles->collisionFilter;
    // The mask keeps every bit except the wall's layer; for layer 3 it would be ~8. The saved
    // filter is put back before the same contact is tried again.
    particles->collisionFilter = ~(1 << wall->layer());
    car->OnContactStay(hit);
    for (auto& p : particles->scratchSparkeList) EXPECT_FALSE(p->isPlaying()) << "filtered layer";
    particles->collisionFilter = filter;
    car->OnContactStay(hit);
    EXPECT_TRUE(particles->scratchSparkeList[0]->isEmitting());
    EXPECT_TRUE(particles->scratchSparkeList[1]->isEmitting());
    EXPECT_FALSE(particles->scratchSparkeList[2]->isPlaying());
    EXPECT_LT(glm::distance(particles->scratchSparkeList[1]->transform().position(), glm::vec3(1, 0.5f, 2.4f)), 1e-4f);
    // Emitting is a state, while particles appear as time passes, so the count is read after a
    // short run.
    RunSeconds(0.1f);
    EXPECT_GT(particles->scratchSparkeList[0]->particleCount(), 0);
    // Slower than 2 m/s the sparks stop emitting; the end of the contact stops them.
    hit.relativeVelocity = {0, 0, 1.0f};
    car->OnContactStay(hit);
    EXPECT_FALSE(particles->scratchSparkeList[0]->emissionEnabled);
    car->OnContactEnd(hit);
    EXPECT_FALSE(particles->scratchSparkeList[0]->isPlaying());
}

TEST_F(WheelPresentation, ExhaustSmokesSlowAndBackfires) {
    ZEVO_Exhausts* exhausts = car->OtherAddonsManager()->Exhausts();
    ASSERT_TRUE(exhausts);
    ASSERT_EQ(exhausts->Exhaust().size(), 1u);
    ZEVO_Exhaust* e = exhausts->Exhaust()[0].Get();
    rw::ParticleSystem* smoke = e->particle.Get();
    ASSERT_TRUE(smoke);
    struct Row {
        float speed;
        bool smoking;
    } rows[] = {{0, true}, {25, true}, {26, false}, {-26, false}};
    // Smoke is allowed up to and including 25. The row with -26 shows that the size of the speed
    // decides, so reversing fast stops it as well.
    for (const Row& r : rows) {
        car->speed = r.speed;
        e->Smoke();
        EXPECT_EQ(smoke->emissionEnabled, r.smoking) << r.speed;
    }
    // Lifting at 5200 rpm pops until the flame has lasted 0.5 s; nitrous burns blue.
    car->throttleInput_V = 0.0f;
    car->engineRPM = 5200.0f;
    e->flameTime = 0.0f;
    int frames = 0;
    // Each call adds one frame of 0.02 s to flameTime, so 0.5 s takes about 25 calls. The limit of
    // 100 ends the loop if the popping does not stop.
    for (; frames < 100; ++frames) {
        e->Flame();
        if (!e->popping) break;
    }
    // The frame in which 0.5 s passes still shows; the next one does not.
    EXPECT_GT(frames, 20);
    EXPECT_GT(e->flameTime, 0.5f);
    // The flame may overshoot by one frame of 0.02 s; the extra 0.001 allows for rounding.
    EXPECT_LE(e->flameTime, 0.5f + 0.021f);
    EXPECT_EQ(e->flame->startColor, e->flameColor);
    // The low engine speed rules out the lift-off pop, so the new flame is due to the nitrous.
    // flameTime is still past its limit and must not hold it back.
    car->engineRPM = 2000.0f;
    car->nosInput_V = 1.0f;
    e->Flame();
    EXPECT_TRUE(e->popping);
    EXPECT_EQ(e->flame->startColor, e->boostFlameColor);
    EXPECT_GT(e->flameLight->intensity, 0.0f);
}

TEST_F(WheelPresentation, RightCalipersMirrorCasterAndCamber) {
    std::vector<ZEVO_Caliper*> calipers = car->GetComponentsInChildren<ZEVO_Caliper>(true);
    ASSERT_EQ(calipers.size(), 2u);
    for (ZEVO_Caliper* c : calipers) {
        ZEVO_WheelCollider* w = c->wheelCollider.Get();
        w->caster = 4.0f;
        w->camber = 2.0f;
        // The update is called by hand straight after the angles are set, so the pivot shows these
        // values without a simulation step.
        c->OnLateFrame();
        const float side = w->transform().localPosition().x >= 0.0f ? 1.0f : -1.0f;
        // A left caliper, with negative local x, gets -4 and -2 degrees where a right one gets 4
        // and 2; the steering angle keeps its sign.
        const glm::quat expected = Mathf::Euler(side * 4.0f, w->WheelCollider()->steerAngle, side * 2.0f);
        EXPECT_TRUE(Near(c->newPivot->transform().localRotation(), expected)) << c->name();
        // The caliper hangs on its pivot and the pivot on the wheel collider object, not on the
        // spinning model, so it steers without turning with the wheel.
        EXPECT_EQ(c->transform().parent(), &c->newPivot->transform());
        EXPECT_EQ(c->newPivot->transform().parent(), &w->transform());
        // The caliper does not spin with the wheel.
        EXPECT_NEAR(c->newPivot->transform().position().y - w->wheelModel->transform().position().y,
                    w->WheelCollider()->suspensionDistance * 0.5f, 1e-3f);
    }
}

TEST_F(WheelPresentation, WheelBlurFollowsTheWheelSpeed) {
    ZEVO_WheelBlur* blur = car->OtherAddonsManager()->WheelBlur();
    ASSERT_TRUE(blur);
    ASSERT_EQ(blur->wheelBlurRenderers.size(), 4u);
    for (float b : blur->blurIntensity) EXPECT_LT(b, 0.05f);
    Drive([](float, ZEVO_CarController&) { return DriveInput{1, 0, 0, 0}; });
    RunSeconds(8.0f);
    for (size_t i = 0; i < 4; ++i) {
        auto& entry = blur->wheelBlurRenderers[i];
        const float rpm = std::fabs(entry.wheelCollider->WheelCollider()->rpm());
        // At least 500 rpm means a blur of 0.25 or more, well clear of the 0.05 accepted at a
        // standstill.
        EXPECT_GT(rpm, 500.0f);
        // The blur is the wheel speed divided by 2000, so 1000 rpm gives 0.5. The tolerance leaves
        // room for the smoothing to lag behind.
        EXPECT_NEAR(blur->blurIntensity[i], rpm / 2000.0f, 0.05f);
        EXPECT_FLOAT_EQ(entry.blurredWheel->material()->GetFloat("_BlurIntensity"), blur->blurIntensity[i]);
        // Left and right discs face opposite ways.
        const bool right = entry.wheelCollider->transform().localPosition().x > 0.0f;
        EXPECT_TRUE(
            Near(entry.blurredWheel->transform().localRotation(), Mathf::Euler(0.0f, right ? 180.0f : 0.0f, 90.0f)));
    }
    // Switching the module off resets the blur.
    blur->SetEnabled(false);
    // The reset is read with no step in between, so switching the module off must write the zero
    // itself.
    for (auto& entry : blur->wheelBlurRenderers)
        EXPECT_EQ(entry.blurredWheel->material()->GetFloat("_BlurIntensity"), 0.0f);
    blur->SetEnabled(true);
    // Stopped wheels fade back out.
    Drive([](float, ZEVO_CarController&) { return DriveInput{0, 1, 0, 1}; });
    RunSeconds(6.0f);
    for (float b : blur->blurIntensity) EXPECT_LT(b, 0.05f);
    // A blur value written by anything else is put right on the next frame, also while the
    // blur holds still (no smoothing: the value stays as it is).
    blur->smoothness = 0.0f;
    // A short run with smoothing at zero comes before the outside write, so the blur has already
    // settled when the material is changed.
    RunSeconds(0.1f);
    rw::Material* m = blur->wheelBlurRenderers[0].blurredWheel->material();
    // The stored blur was just checked to be below 0.05, so 0.7 cannot be mistaken for it if the
    // module fails to write its own value back.
    m->SetFloat("_BlurIntensity", 0.7f);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(m->GetFloat("_BlurIntensity"), blur->blurIntensity[0]);
}

}  // namespace
