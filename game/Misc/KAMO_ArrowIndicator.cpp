/*
 * Places a pointer at an offset from its root node and eases its rotation toward a world position.
 * Each frame starts from the root's position, works out the rotation there, and adds the offset
 * last. The offset follows the root's view direction, while the arrow's own rotation follows the
 * target.
 */
#include "game/Misc/KAMO_ArrowIndicator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

RW_REGISTER(KAMO_ArrowIndicator, t) {
    t.Field("root", &KAMO_ArrowIndicator::root);
    t.Field("target", &KAMO_ArrowIndicator::target);
    t.Field("offset", &KAMO_ArrowIndicator::offset);
    t.Field("extraOffset", &KAMO_ArrowIndicator::extraOffset);
}

namespace {
// The rotation looking along a direction with world up; `fallback` for a direction of (nearly) no length.
glm::quat Look(const glm::vec3& dir, const glm::quat& fallback) {
    if (glm::length(dir) < 1e-6f) return fallback;
    return rw::Mathf::LookRotation(dir, glm::vec3(0, 1, 0));
}
}  // namespace

void KAMO_ArrowIndicator::OnFrame() {
    // The fallback is the topmost ancestor, not the direct parent.
    if (!root.Get()) {
        rw::Transform* parent = transform().parent();
        if (parent) root = &parent->root()->object();
    }
    rw::SceneObject* r = root.Get();
    if (!r) {
        rw::Log::Once(
            rw::LogLevel::Error, "KAMO_ArrowIndicator root " + std::to_string(object().InstanceId()),
            "Root couldn't found for this " + object().name() + ", please select root of this arrow indicator item!");
        return;
    }
    rw::Transform& t = transform();
    const float dt = rw::Time::deltaTime();
    const glm::quat identity(1, 0, 0, 0);
    // Starting again from the root each frame keeps the offset added at the end from piling up.
    t.SetPosition(r->transform().position());
    const glm::vec3 place = offset + extraOffset;
    // A zero target means none, so a position at the world origin cannot be aimed at.
    if (glm::length(target) < 1e-5f) {
        t.SetLocalRotation(rw::Mathf::Slerp(t.rotation(), identity, 5.0f * dt));
    } else {
        const glm::quat h = Look(t.forward(), t.rotation());
        const glm::vec3 v = h * place;
        const glm::quat aim = Look(target - (t.position() - v), t.rotation());
        // A frame of 0.02 s covers a tenth of the remaining turn.
        const glm::quat turned = rw::Mathf::Slerp(t.rotation(), aim, 5.0f * dt);
        // Keep the heading; tip forward by up to 20° as the aim leaves the horizontal.
        glm::vec3 f = turned * glm::vec3(0, 0, 1);
        const glm::vec3 flat(f.x, 0.0f, f.z);
        // A forward vector that is almost vertical has no usable heading, so the yaw then comes
        // from the Euler angles.
        const float yaw = glm::length(flat) > 1e-6f ? std::atan2(flat.x, flat.z) * rw::Mathf::Rad2Deg
                                                    : rw::Mathf::EulerAngles(turned).y;
        const glm::quat headingOnly = rw::Mathf::Euler(glm::vec3(0.0f, yaw, 0.0f));
        float a = rw::Mathf::Angle(turned, headingOnly);
        if (a < 1e-3f) a = 0.0f;
        // A 90° difference from the level heading tips the arrow by 10°. Roll is always written as
        // zero.
        t.SetRotation(rw::Mathf::Euler(glm::vec3(20.0f * std::min(1.0f, std::abs(a) / 180.0f), yaw, 0.0f)));
    }
    t.SetPosition(t.position() + Look(r->transform().forward(), identity) * place);
}
