// The render-texture minimap: a map camera draws the world from above into its
// own render texture; a map renderer (a UI image) shows one map camera's
// picture with the icons of the scene's map items over it, and reports clicks
// and drags on it as world positions. Any object can carry a map item. Nothing
// here needs GL: headless runs keep the same state and submit the same quads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"

namespace rw {

class Camera;
class Texture;

// How a map item looks on a map.
// JSON: {"sprite": "MapIcon_Arrow", "color": [r, g, b, a], "size": 22, "label": "G"}
struct MapIcon {
    // Sprite name in UISprites. Built in (generated on first use, white with a dark
    // outline so the colour tints them): "MapIcon_Arrow" (points up), "MapIcon_Dot",
    // "MapIcon_Ring", "MapIcon_Square", "MapIcon_Diamond", "MapIcon_Star".
    std::string sprite = "MapIcon_Dot";
    glm::vec4 color{1.0f};
    float size = 20.0f;  // reference pixels across
    std::string label;   // short text drawn over the icon ("G", "$"); empty: none
    bool operator==(const MapIcon&) const = default;
    static void Reflect(TypeBuilder<MapIcon>& t);
};

// Generates and registers the built-in icon sprites (once; later calls do nothing).
void EnsureBuiltInMapIcons();

// Marks a camera (on the same object) that draws a map into its own render texture.
class MapCamera : public Component {
    RW_TYPE(MapCamera, Component)
public:
    int resolution = 512;  // pixels, the square render texture made when the camera has none

    // The camera on the same object (null when there is none).
    Camera* camera() const;
    // The camera's render texture, made on first use; null without a camera.
    std::shared_ptr<Texture> texture();

    void OnCreated() override;
};

// An icon on every map: placed where its object is, turned with the heading of
// its rotation source (its own object unless told to follow another one).
class MapItem : public Component {
    RW_TYPE(MapItem, Component)
public:
    MapIcon icon;
    bool rotateIcon = true;             // the icon turns with its rotation source
    Ref<SceneObject> followRotationOf;  // rotation source; none: this item's own object
    int drawOrder = 0;                  // higher draws on top

    // Follow the rotation of `target` (null: of this item's own object).
    void FollowRotation(SceneObject* target);
    // The object whose heading turns the icon.
    SceneObject& RotationSource() const;

    void OnEnabled() override;
    void OnDisabled() override;
    // Every enabled map item of the scene, in enable order.
    static const std::vector<MapItem*>& All();
};

// A UI image that shows one map camera with the map items' icons over it.
// Clicks and drags on it are reported as world positions on the ground plane.
class MapRenderer : public Image,
                    public IPointerClickHandler,
                    public IInitializePotentialDragHandler,
                    public IBeginDragHandler,
                    public IDragHandler {
    RW_TYPE(MapRenderer, Image)
public:
    Ref<MapCamera> mapCamera;  // the camera shown
    bool showIcons = true;
    float iconScale = 1.0f;     // multiplies every icon's size
    float groundHeight = 0.0f;  // m, the plane pointer positions are taken on

    // Code listeners: a click at a world position; a drag from its start to the current world position.
    Event<const glm::vec3&> onClickWorld;
    Event<const glm::vec3&, const glm::vec3&> onDragWorld;

    // Shows this camera from now on (null: none). A map camera renders only while a
    // shown renderer is enabled: the renderer switches its camera on and off with itself.
    void SetMapCamera(MapCamera* camera);
    MapCamera* MapCameraShown() const { return mapCamera.Get(); }
    // The world point on the ground plane under a UI screen point; false off the map or without a camera.
    bool ScreenToWorld(glm::vec2 screenPoint, glm::vec3& world);
    // Where an item's icon is drawn: its centre in this rectangle's local space and its
    // clockwise angle from up in degrees; false when it falls outside the map.
    bool IconPlacement(const MapItem& item, glm::vec2& local, float& angleDeg) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void DrawUI(UIDrawContext& ctx) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    static void SwitchCamera(MapCamera* camera, bool on);
    // Local point in the rectangle -> viewport of the camera (0..1 from the top-left).
    glm::vec2 LocalToViewport(glm::vec2 local) const;
    glm::vec2 ViewportToLocal(glm::vec2 viewport) const;
    glm::vec3 dragStart_{0.0f};
    bool dragValid_ = false;
};

}  // namespace rw
