// Canvases, UI rectangles, canvas groups and screen-to-rectangle conversion.
//
// Coordinates. UI "screen" positions (pointer positions, RectTransformUtility)
// are pixels with the origin at the bottom-left corner of the screen and +y up.
// A screen-space canvas drives its root object so that world space of every
// object below it is exactly that screen space: the root sits at the screen
// centre with a uniform scale equal to the canvas scale factor, so a child's
// local units are reference pixels. Inside a rectangle, local coordinates have
// the pivot at the origin, +x right and +y up (as in world space).
// Draw2D (top-left origin, +y down) is only met when the UI draws.
//
// A rectangle's place in its parent's rectangle:
//   anchor box  = parent rect corners lerped by anchorMin / anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
// The pivot point is written to the object's local position (x, y; z is kept),
// and a local position changed from outside moves anchoredPosition along.
// Rotation and scale are the object's transform.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflect.hpp"

namespace rw {

class Canvas;
class CanvasGroup;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool operator==(const Rect& o) const { return min == o.min && size == o.size; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Where content sits in a rectangle (text alignment, a layout group's children).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr bool defined = true;
    static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction (0 bottom, 1 top).
glm::vec2 AnchorFractions(TextAnchor a);

// A UI rectangle: place and size in the parent rectangle.
class RectTransform : public Component {
    RW_TYPE(RectTransform, Component)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f};

    // The rectangle in local space (pivot at the origin).
    Rect rect();
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    // For a screen-space canvas world space is screen space (see above).
    void GetWorldCorners(glm::vec3 out[4]);
    // Corners in local space, same order.
    void GetLocalCorners(glm::vec3 out[4]);
    // Bounding box of the world corners projected on the screen plane (screen-space canvases).
    Rect screenRect();
    // The canvas this rectangle belongs to (nearest in its parents, self first).
    Canvas* canvas() const;

    // Stretch to fill the parent: anchors 0..1, zero size delta and position.
    void SetStretch();
    // Set anchors and keep the current rectangle where it is.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Bring this rectangle (and its parents) up to date now.
    void Refresh();

    // --- used by the UI update ---
    // Recompute from the parent rectangle (which must be current) and write the local position.
    void Apply(const Rect* parentRect);
    Rect cachedRect() const { return rect_; }

private:
    Rect rect_;
    glm::vec2 written_{0.0f};
    bool hasWritten_ = false;
};

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr bool defined = true;
    static constexpr std::array names{"ScreenSpaceOverlay", "WorldSpace"};
};
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr bool defined = true;
    static constexpr std::array names{"ConstantPixelSize", "ScaleWithScreenSize"};
};

// The root of a UI tree. Needs a RectTransform on its object (added when missing).
class Canvas : public Component {
    RW_TYPE(Canvas, Component)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // reference pixels
    float matchWidthOrHeight = 0.5f;                 // 0: scale with the width, 1: with the height (log-space blend)
    float scaleFactor = 1.0f;                        // ConstantPixelSize only
    int sortingOrder = 0;                            // screen canvases draw in this order (higher on top)
    float worldTextResolution = 2.0f;                // world canvases: atlas pixels per local unit of font size

    // Scale from reference pixels to screen pixels (1 for world canvases).
    float currentScale() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    // Drive the root's pose and size from the screen (screen-space canvases).
    void SyncToScreen();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Enabled root canvases in draw order (sortingOrder, then enable order).
    static std::vector<Canvas*> ActiveCanvases();

private:
    uint64_t enableSeq_ = 0;
};

// Fades and locks a subtree: alpha multiplies, interactable and blocksRaycasts
// combine with the groups above unless ignoreParentGroups.
class CanvasGroup : public Component {
    RW_TYPE(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Effective values of the canvas groups over an object (itself included).
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& o);

// Clips the drawing and the pointer hits of its subtree to its rectangle (axis-aligned on screen).
class RectMask : public Component {
    RW_TYPE(RectMask, Component)
};

// Screen point conversions. Screen points are bottom-left origin, +y up.
class RectTransformUtility {
public:
    // The screen point in the rectangle's local space (pivot at the origin);
    // false when the point's ray misses the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screenPoint, glm::vec2& localPoint);
    // Whether the screen point falls inside the rectangle (rotation and scale included).
    static bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screenPoint);
    // The screen point of a world position (screen canvases: identity on x, y).
    static glm::vec2 WorldToScreenPoint(const glm::vec3& world);
    // Top-left, +y down pixels (window / Draw2D) to UI screen points and back.
    static glm::vec2 FromTopLeft(glm::vec2 p);
    static glm::vec2 ToTopLeft(glm::vec2 p);
    // How a screen point becomes a world ray, for world-space canvases (set by
    // the renderer from the main camera); without one world canvases get no pointers.
    using ScreenRayFunction = std::function<bool(glm::vec2 screenPoint, glm::vec3& origin, glm::vec3& direction)>;
    static void SetScreenRayFunction(ScreenRayFunction f);
    static bool ScreenPointToRay(const Canvas* canvas, glm::vec2 screenPoint, glm::vec3& origin, glm::vec3& direction);
};

// A new UI object with a RectTransform under `parent` (null: a root).
RectTransform* CreateUIObject(std::string name, Transform* parent);

}  // namespace rw
