/*
 * Passes the window's SDL events on to the game. Once ConnectPlatformEvents has subscribed, an
 * event goes first to the input system and then, if it is a mouse, text or editing-key event, to
 * the UI's EventSystem, with mouse positions turned into UI pixels by ToUi. Connecting also
 * installs the function that gives the UI a world ray for a screen point. The subscription id is
 * the one piece of shared state: it makes a second connect or disconnect do nothing.
 */
#include "app/PlatformGlue.hpp"

#include <SDL2/SDL.h>

#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

namespace roadwend {

namespace {
// Zero means not subscribed.
rw::SubscriptionId gSubscription = 0;

// Window coordinates (top-left origin, window units) to UI pixels (bottom-left origin).
glm::vec2 ToUi(float x, float y) {
    // Window units and pixels differ on high-density displays. For an 800x600 window drawn at
    // 1600x1200 both scales are 2, so an event at (100, 50) becomes (200, 100) before the origin
    // is flipped. With no window under the mouse, w and h keep the pixel size and the scale is 1.
    const glm::ivec2 pixels = rw::Draw2D::ScreenSize();
    int w = pixels.x, h = pixels.y;
    if (SDL_Window* win = SDL_GetMouseFocus()) SDL_GetWindowSize(win, &w, &h);
    // A window side of zero length would divide by zero, so it gets scale 1.
    const float sx = w > 0 ? static_cast<float>(pixels.x) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(pixels.y) / static_cast<float>(h) : 1.0f;
    return rw::RectTransformUtility::FromTopLeft({x * sx, y * sy});
}

void OnSdlEvent(const SDL_Event& e) {
    using rw::EventSystem;
    // Looked up for each event, so a run without an input system still feeds the UI.
    if (auto* input = rw::Engine::Get().GetSubsystem<rw::InputSystem>()) input->HandleSdlEvent(e);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. They are dropped
            // here and in the two cases below, or one tap would reach the UI twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerDown(EventSystem::kMouse,
                                         ToUi(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerUp(EventSystem::kMouse,
                                       ToUi(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerMove(EventSystem::kMouse,
                                         ToUi(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        // Fingers reach the UI through the touchscreen device (UISystem::BeginFrame).
        case SDL_TEXTINPUT: EventSystem::TypeText(e.text.text); break;
        // Only keys that edit or navigate are mapped; typed characters come through SDL_TEXTINPUT.
        // SDL repeats this event while a key is held, and the repeats are passed on too.
        case SDL_KEYDOWN: {
            using rw::UIKey;
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: EventSystem::KeyDown(UIKey::Backspace); break;
                case SDLK_DELETE: EventSystem::KeyDown(UIKey::Delete); break;
                case SDLK_LEFT: EventSystem::KeyDown(UIKey::Left); break;
                case SDLK_RIGHT: EventSystem::KeyDown(UIKey::Right); break;
                case SDLK_UP: EventSystem::KeyDown(UIKey::Up); break;
                case SDLK_DOWN: EventSystem::KeyDown(UIKey::Down); break;
                case SDLK_HOME: EventSystem::KeyDown(UIKey::Home); break;
                case SDLK_END: EventSystem::KeyDown(UIKey::End); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: EventSystem::KeyDown(UIKey::Enter); break;
                case SDLK_ESCAPE: EventSystem::KeyDown(UIKey::Escape); break;
                case SDLK_TAB: EventSystem::KeyDown(UIKey::Tab); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}
}  // namespace

void ConnectPlatformEvents() {
    // A second subscription would deliver each event twice.
    if (gSubscription) return;
    // World-space canvases take pointers along the main camera's rays.
    rw::RectTransformUtility::SetScreenRayFunction([](glm::vec2 uiPoint, glm::vec3& origin, glm::vec3& direction) {
        // The camera is fetched on each call, so a change of main camera is followed. Without one
        // the result is false and both outputs stay untouched.
        rw::Camera* cam = rw::Camera::main();
        if (!cam) return false;
        const rw::ScreenRay ray = cam->ScreenPointToRay(rw::RectTransformUtility::ToTopLeft(uiPoint));
        origin = ray.origin;
        direction = ray.direction;
        return true;
    });
    gSubscription = rw::RenderSystem::sdlEvents().Subscribe(&OnSdlEvent);
}

void DisconnectPlatformEvents() {
    if (!gSubscription) return;
    rw::RectTransformUtility::SetScreenRayFunction({});
    rw::RenderSystem::sdlEvents().Unsubscribe(gSubscription);
    // Back to zero, so that a later connect subscribes again.
    gSubscription = 0;
}

}  // namespace roadwend
