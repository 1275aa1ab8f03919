/*
 * Looks up the camera on its own object and caches it; a failed search is repeated next call.
 */
#include "game/Cameras/KAMO_Minimap_Camera.hpp"

#include "engine/render/Components.hpp"

RW_REGISTER(KAMO_Minimap_Camera, t) { t.Field("_cam", &KAMO_Minimap_Camera::_cam); }

rw::Camera* KAMO_Minimap_Camera::Cam() {
    if (rw::Camera* c = _cam.Get()) return c;
    _cam = GetComponent<rw::Camera>();
    return _cam.Get();
}
