// Teleports every vehicle whose solid collider enters this object's trigger
// volume to `transportToHere`.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_TransportOnTrigger : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_TransportOnTrigger, ZEVO_GenericComponent)
public:
    rw::Ref<rw::SceneObject> transportToHere;  // the destination
    bool resetVelocity = true;
    bool resetRotation = true;  // take the destination's rotation, else keep the vehicle's

    void OnVolumeEnter(rw::Collider& other) override;

private:
    bool warnedNoDestination_ = false;
};
