// A police light bar: red and blue lights that flash while the siren is on.
#pragma once

#include <vector>

#include "engine/render/Components.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_PoliceLights : public ZEVO_Component {
    RW_TYPE(ZEVO_PoliceLights, ZEVO_Component)
public:
    enum class SirenMode { Off, On };

    ZEVO_PoliceLights();
    ~ZEVO_PoliceLights() override;

    SirenMode sirenMode = SirenMode::Off;
    std::vector<rw::Ref<rw::Light>> redLights;
    std::vector<rw::Ref<rw::Light>> blueLights;

    // Siren (and flashing) on or off.
    void SetSiren(bool state);

    void OnFrame() override;
};

template <>
struct rw::EnumNames<ZEVO_PoliceLights::SirenMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 2> names{"Off", "On"};
};
