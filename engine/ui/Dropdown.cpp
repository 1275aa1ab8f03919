/*
 * Runs a dropdown's popup: Show builds a blocker and a list of item buttons under the canvas root,
 * and Hide takes both down. An item click closes the list, then hands its index to Set, which
 * clamps it, updates the caption and raises onValueChanged. The popup lives outside the dropdown's
 * own subtree, so the dropdown has to remove it itself.
 */
#include <algorithm>

#include "engine/ui/Widgets.hpp"

namespace rw {

namespace {
// A full-screen, invisible catcher behind an open list: a click on it closes the list.
class DropdownBlocker : public Component, public IPointerClickHandler {
    RW_TYPE(DropdownBlocker, Component)
public:
    Ref<Dropdown> owner;
    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* d = owner.Get()) d->Hide();
    }
};
}  // namespace

RW_REGISTER(DropdownBlocker, t) {}

void DropdownOption::Reflect(TypeBuilder<DropdownOption>& t) { t.Field("text", &DropdownOption::text); }

// Clamps to the option range: with 3 options, 7 becomes 2 and -1 becomes 0; with none the value is
// 0. An unchanged value still refreshes the caption, since the option's text may have changed, but
// raises no event.
void Dropdown::Set(int v, bool notify) {
    const int n = static_cast<int>(options.size());
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    if (v == value) {
        RefreshShownValue();
        return;
    }
    value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t});
    RefreshShownValue();
}

// Resets the value directly, so onValueChanged is not raised.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

// An index outside the options, or an empty option list, gives an empty caption.
void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get())
        t->text = value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<size_t>(value)].text
                                                                         : std::string();
}

std::vector<SceneObject*> Dropdown::items() const {
    std::vector<SceneObject*> out;
    for (const auto& r : items_)
        if (SceneObject* o = r.Get()) out.push_back(o);
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* self = GetComponent<RectTransform>();
    Canvas* cv = self ? self->canvas() : nullptr;
    RectTransform* rootRt = cv ? cv->rectTransform() : nullptr;
    if (!rootRt) return;
    Transform& root = cv->transform();

    RectTransform* blocker = CreateUIObject("Blocker", &root);
    blocker->SetStretch();
    // Fully transparent, but still a graphic that the raycast can hit.
    blocker->object().AddComponent<Image>()->color = glm::vec4(0.0f);
    blocker->object().AddComponent<DropdownBlocker>()->owner = this;
    blocker_ = &blocker->object();

    glm::vec3 corners[4];
    self->GetWorldCorners(corners);
    // Root-local units take out the canvas scale: at scale 2, a dropdown 400 screen pixels wide
    // gives a list 200 wide.
    const glm::vec3 bottomLeft = root.InverseTransformPoint(corners[0]);
    const glm::vec3 topLeft = root.InverseTransformPoint(corners[1]);
    const glm::vec3 bottomRight = root.InverseTransformPoint(corners[3]);
    const float width = bottomRight.x - bottomLeft.x;
    const float h = itemHeight > 0 ? itemHeight : topLeft.y - bottomLeft.y;
    const float listH = h * static_cast<float>(options.size());
    const Rect rootRect = rootRt->rect();

    RectTransform* list = CreateUIObject("Dropdown List", &root);
    list->anchorMin = list->anchorMax = glm::vec2(0.5f);
    list->sizeDelta = {width, listH};
    // Opens upward only when the list does not fit below but does fit above. With a root from -360
    // to 360, a dropdown from -300 to -270 and a list of 90, below would reach -390 and above only
    // -180, so it opens upward.
    if (bottomLeft.y - listH >= rootRect.min.y || topLeft.y + listH > rootRect.max().y) {
        list->pivot = {0.0f, 1.0f};
        list->anchoredPosition = glm::vec2(bottomLeft);
    } else {
        list->pivot = {0.0f, 0.0f};
        list->anchoredPosition = glm::vec2(topLeft);
    }
    list->object().AddComponent<Image>()->color = listColor;
    list_ = &list->object();

    Text* caption = captionText.Get();
    const int fontSize = itemFontSize > 0 ? itemFontSize : (caption ? caption->fontSize : 14);
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        RectTransform* item = CreateUIObject("Item " + std::to_string(i), &list->transform());
        item->anchorMin = {0.0f, 1.0f};
        item->anchorMax = {1.0f, 1.0f};
        item->pivot = {0.5f, 1.0f};
        item->sizeDelta = {0.0f, h};
        // Items hang from the list's top edge and +y is up, so at height 30 item 2 sits at -60.
        item->anchoredPosition = {0.0f, -h * static_cast<float>(i)};
        item->object().AddComponent<Image>()->color = static_cast<int>(i) == value ? selectedItemColor : listColor;
        RectTransform* label = CreateUIObject("Label", &item->transform());
        label->SetStretch();
        // Must follow SetStretch, which zeroes the size delta. With a centred pivot, -20 leaves 10
        // units free on each side.
        label->sizeDelta = {-20.0f, 0.0f};
        Text* t = label->object().AddComponent<Text>();
        t->text = options[i].text;
        t->fontSize = fontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->wrap = false;
        Button* b = item->object().AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The listener keeps a Ref instead of this, so a click after the dropdown is gone does
        // nothing.
        Ref<Dropdown> me(this);
        b->onClick.AddListener([me, index] {
            if (Dropdown* d = me.Get()) {
                // Closed before Set, so onValueChanged listeners find the list already gone.
                d->Hide();
                d->Set(index, true);
            }
        });
        items_.push_back(&item->object());
    }
}

void Dropdown::Hide() {
    for (Ref<SceneObject>* r : {&list_, &blocker_}) {
        if (SceneObject* o = r->Get()) {
            // Deactivating takes the object out of play at once, even if its destruction is still
            // pending.
            o->SetActive(false);
            Object::Destroy(o);
        }
        r->Reset();
    }
    items_.clear();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnEnabled() {
    Selectable::OnEnabled();
    RefreshShownValue();
}

void Dropdown::OnDisabled() {
    // The list and blocker are children of the canvas root, so disabling this object alone would
    // leave them on screen.
    Hide();
    Selectable::OnDisabled();
}

RW_REGISTER(Dropdown, t) {
    t.Field("options", &Dropdown::options);
    t.Field("value", &Dropdown::value);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    t.Field("itemHeight", &Dropdown::itemHeight);
    t.Field("itemFontSize", &Dropdown::itemFontSize);
    t.Field("listColor", &Dropdown::listColor);
    t.Field("itemTextColor", &Dropdown::itemTextColor);
    t.Field("selectedItemColor", &Dropdown::selectedItemColor);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
    t.Method("SetValue", &Dropdown::SetValue);
}

}  // namespace rw
