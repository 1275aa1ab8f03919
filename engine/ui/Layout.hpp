// Layout groups: place (and optionally size) the active children of their
// object's rectangle in a row, a column or a grid. Applied top-down by the UI
// update each frame, before drawing and pointer hits. Children are anchored to
// the parent's top-left corner; a child with a LayoutElement whose
// ignoreLayout is set is left alone.
#pragma once

#include "engine/ui/Canvas.hpp"

namespace rw {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(TypeBuilder<Padding>& t);
};

// Per-child hints for layout groups.
class LayoutElement : public Component {
    RW_TYPE(LayoutElement, Component)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;   // < 0: unset
    float preferredHeight = -1;  // < 0: unset
    float flexibleWidth = -1;    // > 0: takes a share of the spare width (controlled sizes)
    float flexibleHeight = -1;
};

class LayoutGroup : public Component {
    RW_TYPE(LayoutGroup, Component)
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Position the children now (the UI update calls this every frame).
    virtual void ApplyLayout() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
};

// Shared by the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    RW_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false;     // the group sets the children's widths
    bool childControlHeight = false;    // ... and heights
    bool childForceExpandWidth = true;  // controlled sizes share out the spare space
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

protected:
    void Arrange(int axis);  // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RW_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void ApplyLayout() override { Arrange(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RW_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void ApplyLayout() override { Arrange(1); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
template <>
struct EnumNames<GridCorner> {
    static constexpr bool defined = true;
    static constexpr std::array names{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
enum class GridAxis { Horizontal, Vertical };
template <>
struct EnumNames<GridAxis> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Horizontal", "Vertical"};
};
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
template <>
struct EnumNames<GridConstraint> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

// Cells of a fixed size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
    RW_TYPE(GridLayoutGroup, LayoutGroup)
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
};

}  // namespace rw
