/*
 * Computes sizes and positions for the children of a rectangle, as a row, a column or a grid. A
 * group reads its own cached rectangle, collects the eligible children, works in coordinates
 * measured from the top-left with y down, and hands the results to Place, which turns them into
 * anchors, size and position. The parent rectangle must therefore be settled before its children
 * are laid out. Place overwrites those child values on each pass, so manual changes to a child's
 * position do not last.
 */
#include "engine/ui/Layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.hpp"

namespace rw {

void Padding::Reflect(TypeBuilder<Padding>& t) {
    t.Field("left", &Padding::left);
    t.Field("right", &Padding::right);
    t.Field("top", &Padding::top);
    t.Field("bottom", &Padding::bottom);
}

RW_REGISTER(LayoutElement, t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace {

// A disabled LayoutElement counts as absent, so its sizes, weights and ignoreLayout have no
// effect.
LayoutElement* ElementOf(const RectTransform& rt) {
    LayoutElement* e = rt.GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

// Size the child has by its own anchors and size delta in the parent rectangle.
float CurrentSize(const RectTransform& child, const Rect& parent, int axis) {
    // In a 200 wide parent, anchors 0 to 1 with a size delta of -20 give 180. Place then makes the
    // anchors coincide and stores 180 as the delta, so the next pass reads 180 again.
    return parent.size[axis] * (child.anchorMax[axis] - child.anchorMin[axis]) + child.sizeDelta[axis];
}

float PreferredSize(RectTransform& child, const Rect& parent, int axis) {
    if (LayoutElement* e = ElementOf(child)) {
        const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // Zero is a valid explicit size. Negative means unset and falls through to the text's own
        // size.
        if (p >= 0) return p;
    }
    if (Text* t = child.GetComponent<Text>(); t && t->enabled()) return t->preferredSize()[axis];
    (void)parent;
    return 0.0f;  // a plain rectangle asks for nothing: controlled sizes come from the spare space
}

float Flexible(const RectTransform& child, int axis) {
    if (LayoutElement* e = ElementOf(child)) return std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    return 0.0f;
}

// Place a child by its top-left corner measured from the parent's inner top-left (+y down), with a size.
void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // The position refers to the pivot, with y up. For top-left (10, 5), size 100 by 40 and a
    // central pivot, x is 10 + 50 = 60 and y is -5 - 20 = -25.
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1.0f - child.pivot.y)};
}

}  // namespace

// Returns the children in hierarchy order, which becomes the layout order. Inactive children,
// those waiting to be destroyed, and those without a RectTransform take up no space.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& ch : object().children()) {
        if (ch->IsDestroyPending() || !ch->activeSelf()) continue;
        RectTransform* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        if (LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

RW_REGISTER(LayoutGroup, t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

// Measures along the main axis, then shrinks or grows controlled sizes to fit, then places the
// children one after another. Axis 0 is a row, 1 a column, and cross is the other one. The same
// steps serve both because sizes and flags are indexed by axis.
void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int cross = 1 - axis;
    const Rect r = self->cachedRect();
    const glm::vec2 inner(r.size.x - padding.left - padding.right, r.size.y - padding.top - padding.bottom);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 frac = AnchorFractions(childAlignment);
    // Alignment along +x and along +y-down.
    const float align[2] = {frac.x, 1.0f - frac.y};

    const size_t n = children.size();
    std::vector<glm::vec2> sizes(n);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        sizes[i][axis] = control[axis] ? PreferredSize(c, r, axis) : CurrentSize(c, r, axis);
        // Across the main axis children do not share space: a controlled child fills the inner
        // size when expanding, or else takes its preferred size capped to it. The expand flags
        // matter only where the size is controlled.
        if (control[cross])
            sizes[i][cross] = expand[cross] ? inner[cross] : std::min(PreferredSize(c, r, cross), inner[cross]);
        else sizes[i][cross] = CurrentSize(c, r, cross);
        total += sizes[i][axis];
    }
    total += spacing * static_cast<float>(n - 1);
    float spare = inner[axis] - total;
    // Three children wanting 100 each with spacing 10 need 320. In 200 the room is 180 of the
    // wanted 300, so each gets 60. Spacing is not shrunk. Uncontrolled children keep their size
    // and run past the end.
    if (control[axis] && spare < 0) {
        // Not enough room: shrink the controlled sizes in proportion.
        const float room = std::max(0.0f, inner[axis] - spacing * static_cast<float>(n - 1));
        const float want = total - spacing * static_cast<float>(n - 1);
        for (auto& sz : sizes) sz[axis] = want > 0 ? sz[axis] * room / want : 0.0f;
        spare = 0;
    }
    if (control[axis] && spare > 0) {
        std::vector<float> weights(n);
        float sum = 0;
        for (size_t i = 0; i < n; ++i) {
            // Force expand gives a weight of at least 1. With it on, flexible values of 3 and
            // unset weigh 3 and 1, so 80 spare units split into 60 and 20.
            weights[i] = std::max(Flexible(*children[i], axis), expand[axis] ? 1.0f : 0.0f);
            sum += weights[i];
        }
        // With no weights the spare space stays undistributed and is used for alignment below.
        if (sum > 0) {
            for (size_t i = 0; i < n; ++i) sizes[i][axis] += spare * weights[i] / sum;
            spare = 0;
        }
    }
    // Negative spare counts as 0, so overflowing children start at the padding. With 60 spare and
    // centre alignment, the first child starts 30 further in.
    float pos = (axis == 0 ? padding.left : padding.top) + std::max(spare, 0.0f) * align[axis];
    const float crossStart = axis == 0 ? padding.top : padding.left;
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 topLeft;
        topLeft[axis] = pos;
        topLeft[cross] = crossStart + (inner[cross] - sizes[i][cross]) * align[cross];
        Place(*children[i], topLeft, sizes[i]);
        pos += sizes[i][axis] + spacing;
    }
}

RW_REGISTER(HorizontalOrVerticalLayoutGroup, t) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
RW_REGISTER(HorizontalLayoutGroup, t) {}
RW_REGISTER(VerticalLayoutGroup, t) {}

// Settles columns and rows, aligns the whole block inside the padding, then fills the cells.
// Children get cellSize whatever their preferred sizes are.
void GridLayoutGroup::ApplyLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    const Rect r = self->cachedRect();
    const glm::vec2 inner(r.size.x - padding.left - padding.right, r.size.y - padding.top - padding.bottom);
    const int n = static_cast<int>(children.size());
    // At least 1, since it divides below.
    const int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
        // Rounds up so a partly filled row counts: 7 children in 3 columns need 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else if (startAxis == GridAxis::Horizontal) {
        // A last column needs no spacing after it, so one spacing is added to the width: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
        // rounding down, and the lower bound on the divisor prevents division by zero.
        cols = std::max(
            1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / std::max(cellSize.x + spacing.x, 0.001f))));
        // No more columns than children, so alignment uses the width really filled.
        cols = std::min(cols, n);
        rows = (n + cols - 1) / cols;
    } else {
        rows = std::max(
            1, static_cast<int>(std::floor((inner.y + spacing.y + 0.001f) / std::max(cellSize.y + spacing.y, 0.001f))));
        rows = std::min(rows, n);
        cols = (n + rows - 1) / rows;
    }
    const glm::vec2 gridSize(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 frac = AnchorFractions(childAlignment);
    const glm::vec2 start(padding.left + (inner.x - gridSize.x) * frac.x,
                          padding.top + (inner.y - gridSize.y) * (1.0f - frac.y));
    const bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Filling along rows, child 4 of 5 in 3 columns lands in column 1, row 1. Filling along
        // columns swaps the roles and divides by rows.
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // The start corner only mirrors indices: from the right, column 0 of 3 becomes 2. A partly
        // filled row then leaves its gap on the left.
        if (right) col = cols - 1 - col;
        if (lower) row = rows - 1 - row;
        Place(*children[static_cast<size_t>(i)], start + glm::vec2(col, row) * (cellSize + spacing), cellSize);
    }
}

RW_REGISTER(GridLayoutGroup, t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace rw
