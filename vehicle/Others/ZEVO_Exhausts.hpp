// The add-on that lists the vehicle's exhaust pipes.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Exhaust;

class ZEVO_Exhausts : public ZEVO_Component {
    RW_TYPE(ZEVO_Exhausts, ZEVO_Component)
public:
    ZEVO_Exhausts();
    ~ZEVO_Exhausts() override;

    std::vector<rw::Ref<ZEVO_Exhaust>> _exhausts;

    void OnCreated() override;
    // Every exhaust below this object, inactive ones included.
    const std::vector<rw::Ref<ZEVO_Exhaust>>& Exhaust() const { return _exhausts; }

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
