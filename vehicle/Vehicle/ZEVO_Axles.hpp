// The axle manager: the vehicle's list of axles, from which the root derives its
// powered, braked, steered and handbraked axles and its front and rear axle.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Axle;

class ZEVO_Axles : public ZEVO_Component {
    RW_TYPE(ZEVO_Axles, ZEVO_Component)
public:
    ZEVO_Axles();
    ~ZEVO_Axles() override;

    std::vector<rw::Ref<ZEVO_Axle>> _axles;

    // The list while it holds at least one axle; otherwise every ZEVO_Axle below
    // this object (inactive ones included), stored and returned.
    std::vector<rw::Ref<ZEVO_Axle>>& Axles();
    void Axles(std::vector<rw::Ref<ZEVO_Axle>> value) { _axles = std::move(value); }

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
