// An empty marker object of the package.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_LightBox : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_LightBox, ZEVO_GenericComponent)
};
