/*
 * Moves an object to its root's position plus a fixed world offset every frame, leaving its
 * rotation alone.
 */
#include "game/Misc/KAMO_MinimapItem.hpp"

#include "engine/core/Log.hpp"

RW_REGISTER(KAMO_MinimapItem, t) {
    t.Field("root", &KAMO_MinimapItem::root);
    t.Field("offset", &KAMO_MinimapItem::offset);
}

void KAMO_MinimapItem::OnFrame() {
    // An unset root falls back to the topmost ancestor; an object without a parent logs an error
    // and stays put.
    if (!root.Get()) {
        if (rw::Transform* parent = transform().parent()) root = &parent->root()->object();
    }
    rw::SceneObject* r = root.Get();
    if (!r) {
        rw::Log::Once(rw::LogLevel::Error, "KAMO_MinimapItem root " + std::to_string(object().InstanceId()),
                      "Root couldn't found for this " + object().name() + ", please select root of this minimap item!");
        return;
    }
    transform().SetPosition(r->transform().position() + offset);
}
