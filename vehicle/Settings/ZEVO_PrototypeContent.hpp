// Prototype vehicle templates ("ZEVO_PrototypeContent"); loadable by name,
// read only by the authoring tools.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class ZEVO_PrototypeContent : public rw::Asset {
    RW_TYPE(ZEVO_PrototypeContent, rw::Asset)
public:
    int instanceId = 0;
    std::vector<std::shared_ptr<rw::ObjectTemplate>> vehicles;

    static std::shared_ptr<ZEVO_PrototypeContent> Instance();
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_PrototypeContent> instance_;
};
