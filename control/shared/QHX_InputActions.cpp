/*
 * Builds the character's input actions from a JSON text held in the code and gives typed access to
 * them. Lookups go from the asset to the "Character" map and then to an action, by name and afresh
 * on each call, and give null when a link is absent. A receiver of ICharacterActions is hooked to
 * the three actions by AddCallbacks or SetCallbacks and must be unhooked before it is destroyed,
 * as the subscriptions keep a plain pointer to it.
 */
#include "control/shared/QHX_InputActions.hpp"

namespace {
// The pieces are joined by the compiler with nothing between them and break in the middle of words
// ("Movemen" and "t"), so an edit must keep the joined text valid JSON. The json delimiter is
// needed because the text contains a bracket followed by a quote, as in "Scale(factor=0.5)", which
// would end a plain raw string. The map, action and scheme names are repeated as strings in the
// lookups below; a name changed only here makes its lookup return null.
constexpr std::string_view kDefault =
    R"json({"maps":[{"name":"Character","id":"99df7a9d-485d-5669-9c3d-e47f88846811","actions":[{"name":"Movemen)json"
    R"json(t","type":"Value","id":"6e5b5942-94ad-5725-8556-d587fdf02bb6","expectedControlType":"Vector2","proce)json"
    R"json(ssors":"","interactions":"","initialStateCheck":true},{"name":"Aim","type":"Value","id":"f5ac24e4-2e)json"
    R"json(83-58bc-8e88-b5783b1129b9","expectedControlType":"Vector2","processors":"","interactions":"","initia)json"
    R"json(lStateCheck":true},{"name":"Interact","type":"Button","id":"a1045416-63bc-530d-82b2-ced7e9ca9db4","e)json"
    R"json(xpectedControlType":"Button","processors":"","interactions":"Press","initialStateCheck":false}],"bin)json"
    R"json(dings":[{"name":"WASD","id":"0ce2e5b6-8941-531a-9612-b367832ee6be","path":"2DVector","interactions":)json"
    R"json("","processors":"","groups":"","action":"Movement","isComposite":true,"isPartOfComposite":false},{"n)json"
    R"json(ame":"up","id":"dc019065-58f9-5779-86ee-c388f2c2dc98","path":"<Keyboard>/w","interactions":"","proce)json"
    R"json(ssors":"","groups":"Keyboard Mouse","action":"Movement","isComposite":false,"isPartOfComposite":true)json"
    R"json(},{"name":"down","id":"2692af60-ead3-5437-a400-0848acb7840e","path":"<Keyboard>/s","interactions":"")json"
    R"json(,"processors":"","groups":"Keyboard Mouse","action":"Movement","isComposite":false,"isPartOfComposit)json"
    R"json(e":true},{"name":"left","id":"3d8cd3a7-a8ca-58bc-ad06-ca901293203c","path":"<Keyboard>/a","interacti)json"
    R"json(ons":"","processors":"","groups":"Keyboard Mouse","action":"Movement","isComposite":false,"isPartOfC)json"
    R"json(omposite":true},{"name":"right","id":"3d809150-b0d4-54e6-965d-bef48cd4830c","path":"<Keyboard>/d","i)json"
    R"json(nteractions":"","processors":"","groups":"Keyboard Mouse","action":"Movement","isComposite":false,"i)json"
    R"json(sPartOfComposite":true},{"name":"Arrows","id":"e166e665-525f-560a-8229-3319241d99e1","path":"2DVecto)json"
    R"json(r","interactions":"","processors":"","groups":"","action":"Movement","isComposite":true,"isPartOfCom)json"
    R"json(posite":false},{"name":"up","id":"9e5535c8-0c19-5c04-9f34-7399500af267","path":"<Keyboard>/upArrow",)json"
    R"json("interactions":"","processors":"","groups":"Keyboard Mouse","action":"Movement","isComposite":false,)json"
    R"json("isPartOfComposite":true},{"name":"down","id":"fb8a0130-1dff-585c-8983-534eada207de","path":"<Keyboa)json"
    R"json(rd>/downArrow","interactions":"","processors":"","groups":"Keyboard Mouse","action":"Movement","isCo)json"
    R"json(mposite":false,"isPartOfComposite":true},{"name":"left","id":"874b3c1a-f848-5df2-8cea-73b62d6b489f",)json"
    R"json("path":"<Keyboard>/leftArrow","interactions":"","processors":"","groups":"Keyboard Mouse","action":")json"
    R"json(Movement","isComposite":false,"isPartOfComposite":true},{"name":"right","id":"5ad2b306-4de0-59e3-aad)json"
    R"json(1-bbfa5489694e","path":"<Keyboard>/rightArrow","interactions":"","processors":"","groups":"Keyboard )json"
    R"json(Mouse","action":"Movement","isComposite":false,"isPartOfComposite":true},{"name":"Mouse","id":"11eec)json"
    R"json(c19-4469-5dd5-a147-a12a25c7ae96","path":"2DVector(mode=Analog)","interactions":"","processors":"Scal)json"
    R"json(eVector2(x=0.2,y=0.2)","groups":"","action":"Aim","isComposite":true,"isPartOfComposite":false},{"na)json"
    R"json(me":"up","id":"08c3b4eb-33fa-5d21-bc47-0b2863681163","path":"<Mouse>/delta/y","interactions":"","pro)json"
    R"json(cessors":"Scale(factor=0.5)","groups":"Keyboard Mouse","action":"Aim","isComposite":false,"isPartOfC)json"
    R"json(omposite":true},{"name":"down","id":"76bff5e0-bd58-57a7-a65d-68b8bc4b2808","path":"<Mouse>/delta/y",)json"
    R"json("interactions":"","processors":"Invert,Scale(factor=0.5)","groups":"Keyboard Mouse","action":"Aim",")json"
    R"json(isComposite":false,"isPartOfComposite":true},{"name":"left","id":"b543f8df-f699-567a-99f6-e4e3004828)json"
    R"json(64","path":"<Mouse>/delta/x","interactions":"","processors":"Invert","groups":"Keyboard Mouse","acti)json"
    R"json(on":"Aim","isComposite":false,"isPartOfComposite":true},{"name":"right","id":"a0eaf27a-dca9-5771-b84)json"
    R"json(7-67f54ade891b","path":"<Mouse>/delta/x","interactions":"","processors":"","groups":"Keyboard Mouse")json"
    R"json(,"action":"Aim","isComposite":false,"isPartOfComposite":true},{"name":"","id":"a4529dbd-b9d3-5f33-b8)json"
    R"json(98-1964155db114","path":"<Keyboard>/enter","interactions":"","processors":"","groups":"Keyboard Mous)json"
    R"json(e","action":"Interact","isComposite":false,"isPartOfComposite":false}]}],"controlSchemes":[{"name":")json"
    R"json(Keyboard Mouse","bindingGroup":"Keyboard Mouse","devices":[{"devicePath":"<Keyboard>","isOptional":f)json"
    R"json(alse},{"devicePath":"<Mouse>","isOptional":false}]}]})json";
}  // namespace

// The view refers to a constant with static lifetime, so it stays valid for the whole run.
std::string_view QHX_InputActions::DefaultJson() { return kDefault; }

// If no asset comes back, the wrapper can still be used: the lookups return null, enabled() is
// false, and Enable and Disable do nothing.
QHX_InputActions::QHX_InputActions() { asset = rw::InputActionAsset::FromJson(kDefault, "QHX_InputActions"); }

// The destructor body runs before the members are destroyed, so the asset can still be searched
// for its actions. Only the receiver recorded in callbacks_ is unhooked; with none recorded the
// call returns at once.
QHX_InputActions::~QHX_InputActions() { Character().RemoveCallbacks(callbacks_); }

// The name must match the scheme in the JSON, which requires both a keyboard and a mouse.
const rw::InputControlScheme* QHX_InputActions::KeyboardMouseScheme() const {
    return asset ? asset->FindControlScheme("Keyboard Mouse") : nullptr;
}
void QHX_InputActions::Enable() {
    if (asset) asset->Enable();
}
void QHX_InputActions::Disable() {
    if (asset) asset->Disable();
}
bool QHX_InputActions::enabled() const { return asset && asset->enabled(); }
rw::InputAction* QHX_InputActions::FindAction(std::string_view n) const {
    return asset ? asset->FindAction(n) : nullptr;
}
// Takes the binding's "id" text. Names would not do, as "up" occurs under WASD, Arrows and Mouse.
rw::InputBinding* QHX_InputActions::FindBinding(std::string_view id) const {
    return asset ? asset->FindBinding(id) : nullptr;
}

// The other members of CharacterActions go through here, directly or through one another, to reach
// the map, so a missing wrapper, asset or map ends as null or false and not as a crash.
rw::InputActionMap* QHX_InputActions::CharacterActions::Get() const {
    return wrapper && wrapper->asset ? wrapper->asset->FindActionMap("Character") : nullptr;
}
rw::InputAction* QHX_InputActions::CharacterActions::Movement() const {
    auto* m = Get();
    return m ? m->FindAction("Movement") : nullptr;
}
rw::InputAction* QHX_InputActions::CharacterActions::Aim() const {
    auto* m = Get();
    return m ? m->FindAction("Aim") : nullptr;
}
rw::InputAction* QHX_InputActions::CharacterActions::Interact() const {
    auto* m = Get();
    return m ? m->FindAction("Interact") : nullptr;
}
// Switches the "Character" map alone, while Enable on the wrapper acts on the whole asset.
void QHX_InputActions::CharacterActions::Enable() const {
    if (auto* m = Get()) m->Enable();
}
void QHX_InputActions::CharacterActions::Disable() const {
    if (auto* m = Get()) m->Disable();
}
bool QHX_InputActions::CharacterActions::enabled() const {
    auto* m = Get();
    return m && m->enabled();
}

// Does not remove an earlier receiver: both stay hooked, but callbacks_ remembers only the latest.
// Whoever adds several must remove the others with RemoveCallbacks.
void QHX_InputActions::CharacterActions::AddCallbacks(ICharacterActions* instance) const {
    if (!instance || !wrapper) return;
    wrapper->callbacks_ = instance;
    // One member function receives all three phases of its action, so the receiver has to tell
    // started, performed and canceled apart from the context. A missing action is skipped and the
    // others are still hooked.
    auto hook = [instance](rw::InputAction* a, void (ICharacterActions::*fn)(const rw::InputActionCallbackContext&)) {
        if (!a) return;
        auto call = [instance, fn](const rw::InputActionCallbackContext& c) { (instance->*fn)(c); };
        // The owner key is the ICharacterActions pointer. In a class with several bases that
        // address can differ from the object's own, so removal has to use the same interface
        // pointer.
        a->started.Subscribe(instance, call);
        a->performed.Subscribe(instance, call);
        a->canceled.Subscribe(instance, call);
    };
    hook(Movement(), &ICharacterActions::OnMovement);
    hook(Aim(), &ICharacterActions::OnAim);
    hook(Interact(), &ICharacterActions::OnInteract);
}

void QHX_InputActions::CharacterActions::RemoveCallbacks(ICharacterActions* instance) const {
    if (!instance || !wrapper) return;
    // This list must match the hooks in AddCallbacks. An action hooked there but absent here would
    // go on calling the receiver after its removal.
    for (rw::InputAction* a : {Movement(), Aim(), Interact()}) {
        if (!a) continue;
        a->started.UnsubscribeOwner(instance);
        a->performed.UnsubscribeOwner(instance);
        a->canceled.UnsubscribeOwner(instance);
    }
    // Removing some other receiver leaves the recorded one in place, so SetCallbacks and the
    // destructor can still unhook it.
    if (wrapper->callbacks_ == instance) wrapper->callbacks_ = nullptr;
}

// Replaces the recorded receiver. Removing first means that setting the same one again does not
// hook it twice, and passing null only unhooks the old one, since AddCallbacks ignores null.
void QHX_InputActions::CharacterActions::SetCallbacks(ICharacterActions* instance) const {
    if (wrapper && wrapper->callbacks_) RemoveCallbacks(wrapper->callbacks_);
    AddCallbacks(instance);
}
