/*
 * Edits one UTF-8 string from typed text, keys and pointer presses and mirrors it into a label.
 * The caret is a byte offset into that string, while the public caret position and the character
 * limit count code points. Typed characters pass the limit and Filter, go in at the caret, and
 * then Changed refreshes the label and raises onValueChanged. Focus brackets an edit: activation
 * saves the text in original_, Escape restores it, and losing focus raises onEndEdit.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"

namespace rw {

namespace {
// Steps back one byte, then over UTF-8 continuation bytes (10xxxxxx) to the start of the
// character. In "aé" (61 C3 A9), offset 3 passes A9 and gives 1.
size_t PrevBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}
// Mirror of PrevBoundary: in "aé", offset 1 skips A9 and gives 3. At or past the end it returns
// the size, so the result can go straight into erase or insert.
size_t NextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
// Unscaled time, so the blink does not depend on the time scale. Without an engine the clock
// stands at 0.
float Now() { return Engine::Exists() ? Time::unscaledTime() : 0.0f; }
}  // namespace

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->alphaMultiplier = text.empty() ? 1.0f : 0.0f;
    // Code can assign a shorter text directly, which would leave the caret past the end.
    caret_ = std::min(caret_, text.size());
}

void InputField::Changed() {
    UpdateLabel();
    blinkStart_ = Now();
    onValueChanged.Invoke(text);
}

// The limit counts code points, not bytes. With a limit of 2, "aéb" has offsets 0, 1, 3 and is cut
// at byte 3, which keeps "aé" whole. A limit of 0 or less means no limit. contentType is not
// applied here, since Filter runs on typed input.
void InputField::SetTextWithoutNotify(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0) {
        std::vector<size_t> offsets;
        const auto cps = DecodeUtf8(v, &offsets);
        if (cps.size() > static_cast<size_t>(characterLimit)) v.resize(offsets[static_cast<size_t>(characterLimit)]);
    }
    text = v;
    caret_ = std::min(caret_, text.size());
    UpdateLabel();
}

void InputField::SetText(const std::string& t) {
    const std::string old = text;
    SetTextWithoutNotify(t);
    // Compares after trimming: with a limit of 3 and "abc" stored, setting "abcd" raises no event.
    if (text != old) Changed();
}

int InputField::caretPosition() const { return static_cast<int>(Utf8Length(std::string_view(text).substr(0, caret_))); }

// Takes a code point index and stores its byte offset. Negative values go to the start, values
// past the last character to the end.
void InputField::SetCaretPosition(int index) {
    std::vector<size_t> offsets;
    const auto cps = DecodeUtf8(text, &offsets);
    caret_ =
        index <= 0 ? 0 : (static_cast<size_t>(index) >= cps.size() ? text.size() : offsets[static_cast<size_t>(index)]);
    blinkStart_ = Now();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection call, so that if selecting leads back here through OnSelect, the
    // guard above ends the second call.
    focused_ = true;
    original_ = text;
    caret_ = text.size();
    blinkStart_ = Now();
    if (EventSystem::selected() != objectPtr()) EventSystem::SetSelected(objectPtr());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before listeners run and before the selection changes, so a nested call through
    // OnDeselect returns early and onEndEdit is raised once per edit.
    focused_ = false;
    onEndEdit.Invoke(text);
    if (EventSystem::selected() == objectPtr()) EventSystem::SetSelected(nullptr);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnPointerDown(PointerEventData& e) {
    // Read before the base call, which may give this field focus. The press that starts an edit
    // then leaves the caret at the end of the text, and later presses place it.
    const bool wasFocused = focused_;
    Selectable::OnPointerDown(e);
    if (!focused_ || !wasFocused) return;
    // A press inside the text moves the caret to the nearest character boundary.
    Text* t = textComponent.Get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, local)) return;
    const TextLayout& l = t->layout();
    float best = 1e30f;
    for (const auto& c : l.carets) {
        const float d =
            std::abs(c.baseline.x - local.x) + std::abs(c.baseline.y + l.lineHeight * 0.3f - local.y) * 4.0f;
        if (d < best) {
            best = d;
            caret_ = c.byteIndex;
        }
    }
    blinkStart_ = Now();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable() && !focused_) ActivateInputField();
}

// Returns the UTF-8 bytes to insert, or an empty string to reject the character. Control
// characters are rejected for every content type. A minus is accepted at offset 0 when the text
// has none yet.
std::string InputField::Filter(const std::string& current, size_t caret, uint32_t cp) const {
    std::string out;
    if (cp < 32 || cp == 127) return out;
    const bool digit = cp >= '0' && cp <= '9';
    switch (contentType) {
        case InputContentType::Standard: break;
        case InputContentType::IntegerNumber:
            if (!digit && !(cp == '-' && caret == 0 && current.find('-') == std::string::npos)) return out;
            break;
        case InputContentType::DecimalNumber:
            if (!digit && !(cp == '-' && caret == 0 && current.find('-') == std::string::npos) &&
                !(cp == '.' && current.find('.') == std::string::npos))
                return out;
            break;
        case InputContentType::Alphanumeric:
            if (!digit && !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))) return out;
            break;
    }
    AppendUtf8(out, cp);
    return out;
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || readOnly) return;
    bool changed = false;
    for (uint32_t cp : DecodeUtf8(typed)) {
        if (cp == '\n' || cp == '\r') {
            // Reports the characters inserted so far before Enter submits them. Whatever follows
            // the line break is dropped.
            if (changed) Changed();
            OnKeyDown(UIKey::Enter);
            return;
        }
        if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) break;
        // Checks against the text as it grows, so in an empty decimal field "1.2.3" becomes
        // "1.23": the second point finds the first one already there.
        const std::string piece = Filter(text, caret_, cp);
        if (piece.empty()) continue;
        text.insert(caret_, piece);
        caret_ += piece.size();
        changed = true;
    }
    if (changed) Changed();
}

void InputField::OnKeyDown(UIKey key) {
    if (!focused_) return;
    // Restarting the blink keeps the caret visible while keys move it.
    blinkStart_ = Now();
    switch (key) {
        case UIKey::Backspace:
            if (!readOnly && caret_ > 0) {
                const size_t p = PrevBoundary(text, caret_);
                text.erase(p, caret_ - p);
                caret_ = p;
                Changed();
            }
            break;
        case UIKey::Delete:
            if (!readOnly && caret_ < text.size()) {
                text.erase(caret_, NextBoundary(text, caret_) - caret_);
                Changed();
            }
            break;
        case UIKey::Left: caret_ = PrevBoundary(text, caret_); break;
        case UIKey::Right: caret_ = NextBoundary(text, caret_); break;
        case UIKey::Home:
        case UIKey::Up: caret_ = 0; break;
        case UIKey::End:
        case UIKey::Down: caret_ = text.size(); break;
        case UIKey::Enter: {
            // Copied first because onEndEdit listeners run inside the deactivation and may change
            // text. onSubmit follows onEndEdit and gets the text as it was when Enter arrived.
            const std::string submitted = text;
            DeactivateInputField();
            onSubmit.Invoke(submitted);
            break;
        }
        case UIKey::Escape:
            // Restores before deactivating, so onEndEdit receives the original text.
            // onValueChanged is raised only if something had changed.
            if (text != original_) {
                text = original_;
                Changed();
            }
            DeactivateInputField();
            break;
        case UIKey::Tab: break;
    }
}

void InputField::DrawUI(UIDrawContext& ctx) {
    if (!focused_) return;
    // Visible during the first half of a cycle. At rate 2, an elapsed time of 0.1 gives 0.2 and
    // draws, 0.3 gives 0.6 and does not. A rate of 0 or less shows a steady caret.
    if (caretBlinkRate > 0 && std::fmod((Now() - blinkStart_) * caretBlinkRate, 1.0f) >= 0.5f) return;
    Text* t = textComponent.Get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt || !t->isActiveAndEnabled()) return;
    const TextLayout& l = t->layout();
    const glm::vec2 pos = t->CaretPosition(caret_);
    // Falls back to the font size when the layout has no metrics: size 20 gives 18 above the
    // baseline and 4 below.
    const float asc = l.ascent > 0 ? l.ascent : static_cast<float>(t->fontSize) * 0.9f;
    const float desc =
        l.lineHeight > 0 ? std::max(0.0f, l.lineHeight - l.ascent) * 0.8f : static_cast<float>(t->fontSize) * 0.2f;
    glm::vec4 c = caretColor;
    c.a *= ctx.alpha;
    ctx.SubmitLocalRect(*rt, {pos.x, pos.y - desc}, {pos.x + caretWidth, pos.y + asc}, {0, 0}, {1, 1}, c, nullptr);
}

void InputField::OnEnabled() {
    Selectable::OnEnabled();
    UpdateLabel();
}

void InputField::OnDisabled() {
    // Runs before the base class is disabled, so a field switched off in mid-edit still ends the
    // edit and raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisabled();
}

// Direct assignments are picked up here without raising onValueChanged. The placeholder is also
// refreshed when the label already matches or is absent.
void InputField::OnLateFrame() {
    // The text field may be set directly in code: keep the label in step.
    if (Text* t = textComponent.Get(); t && t->text != text) UpdateLabel();
    else if (Graphic* p = placeholder.Get()) p->alphaMultiplier = text.empty() ? 1.0f : 0.0f;
}

RW_REGISTER(InputField, t) {
    t.Field("text", &InputField::text);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("contentType", &InputField::contentType);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("caretBlinkRate", &InputField::caretBlinkRate);
    t.Field("caretWidth", &InputField::caretWidth);
    t.Field("caretColor", &InputField::caretColor);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Field("onSubmit", &InputField::onSubmit);
    t.Method("ActivateInputField", &InputField::ActivateInputField);
    t.Method("DeactivateInputField", &InputField::DeactivateInputField);
    t.Method("SetText", &InputField::SetText);
}

}  // namespace rw
