/*
 * Looks up the animator and the controller until both are found, then sets the bool from the speed
 * each frame.
 */
#include "control/shared/QHX_WalkCycle.hpp"

RW_REGISTER(QHX_WalkCycle, t) { t.Field("walkingSpeed", &QHX_WalkCycle::walkingSpeed); }

void QHX_WalkCycle::OnFrame() {
    if (!animator_.Get()) animator_ = GetComponent<rw::Animator>();
    if (!controller_.Get()) controller_ = GetComponentInParent<rw::CharacterController>(true);
    rw::Animator* a = animator_.Get();
    rw::CharacterController* c = controller_.Get();
    if (!a || !c) return;
    const glm::vec3 v = c->velocity();
    // Falling does not count, as y is left out.
    a->SetBool("walking", glm::length(glm::vec2(v.x, v.z)) > walkingSpeed);
}
