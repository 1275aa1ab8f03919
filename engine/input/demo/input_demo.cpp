// A small windowed check of the input layer: the vehicle actions move a
// marker (steering sideways, throttle and brake up and down) and every button
// action prints its name. Keyboard, mouse and game controllers all work;
// Escape or closing the window quits.
//
//   input_demo [--frames N] [--script file.json] [--expect-move]
//
// --script plays a scripted input record (see engine/input/InputScript.hpp);
// --expect-move exits with 1 unless the marker went both right and left, so a
// scripted run doubles as a smoke test.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputSystem.hpp"

int main(int argc, char** argv) {
    long frames = -1;
    const char* scriptPath = nullptr;
    bool expectMove = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--script") && i + 1 < argc) scriptPath = argv[++i];
        else if (!std::strcmp(argv[i], "--expect-move")) expectMove = true;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--script file.json] [--expect-move]\n", argv[0]);
            return 2;
        }
    }

    // The window belongs to the demo (in the game, to the render layer). It
    // draws in software: no GL driver is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "input_demo: no video: %s\n", SDL_GetError());
        return 3;
    }
    const int width = 640, height = 360;
    SDL_Window* window = SDL_CreateWindow("roadwend input demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "input_demo: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }

    int status = 0;
    {
        rw::Engine engine(rw::EngineConfig{.headless = false});
        engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        auto* input = engine.GetSubsystem<rw::InputSystem>();

        auto actions = rw::Assets::Get<rw::InputActionAsset>("ZEVO_InputActions");
        if (!actions) {
            std::fprintf(stderr, "input_demo: the action asset ZEVO_InputActions did not load\n");
            status = 4;
        } else {
            if (scriptPath) {
                auto script = rw::InputScript::LoadFile(scriptPath);
                if (!script) status = 5;
                else input->PlayScript(*script);
            }
            for (const auto& map : actions->actionMaps())
                for (const auto& a : map->actions())
                    if (a->type() == rw::InputActionType::Button)
                        a->performed.Subscribe([](const rw::InputActionCallbackContext& c) {
                            std::printf("%-28s from %s\n", c.action->FullName().c_str(), c.control.c_str());
                        });
            actions->Enable();
            rw::InputAction* steer = actions->FindAction("Vehicle/Steering");
            rw::InputAction* throttle = actions->FindAction("Vehicle/Throttle");
            rw::InputAction* brake = actions->FindAction("Vehicle/Brake");

            float x = width / 2.0f, y = height / 2.0f, minX = x, maxX = x;
            float lastSteer = 0, lastThrottle = 0, lastBrake = 0;
            Uint64 last = SDL_GetPerformanceCounter();
            for (long frame = 0; status == 0 && (frames < 0 || frame < frames) && !engine.quitRequested(); ++frame) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) engine.Quit();
                    input->HandleSdlEvent(e);
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                // A scripted run uses a fixed step so that it plays the same on any machine.
                const float dt =
                    scriptPath ? 1.0f / 60.0f
                               : static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
                last = now;
                engine.Frame(dt);
                if (rw::Input::GetKeyDown(rw::KeyCode::Escape)) engine.Quit();

                const float s = steer->ReadValue<float>(), t = throttle->ReadValue<float>(),
                            b = brake->ReadValue<float>();
                x = std::clamp(x + s * 240.0f * dt, 20.0f, width - 20.0f);
                y = std::clamp(y + (b - t) * 160.0f * dt, 20.0f, height - 20.0f);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                if (s != lastSteer || t != lastThrottle || b != lastBrake) {
                    std::printf("steering %+.2f  throttle %.2f  brake %.2f  -> marker x %.0f\n", s, t, b, x);
                    lastSteer = s, lastThrottle = t, lastBrake = b;
                }

                SDL_SetRenderDrawColor(renderer, 24, 26, 30, 255);
                SDL_RenderClear(renderer);
                SDL_SetRenderDrawColor(renderer, 90, 90, 96, 255);
                SDL_RenderDrawLine(renderer, width / 2, 0, width / 2, height);
                SDL_Rect marker{static_cast<int>(x) - 12, static_cast<int>(y) - 18, 24, 36};
                SDL_SetRenderDrawColor(renderer, 230, 180, 40, 255);
                SDL_RenderFillRect(renderer, &marker);
                SDL_RenderPresent(renderer);
                if (!scriptPath) SDL_Delay(1);
            }
            actions->Disable();
            std::printf("marker went from x %.0f to x %.0f\n", minX, maxX);
            if (expectMove && !(maxX > width / 2.0f + 10 && minX < width / 2.0f - 10)) {
                std::fprintf(stderr, "input_demo: the marker did not move both ways\n");
                status = 1;
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
