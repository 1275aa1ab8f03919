// roadwend: the game's executable.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/DriveScript.hpp"
#include "app/PlatformGlue.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/Notifications.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/FixCultureRuntime.hpp"

namespace {

// The 86400 in this text is typed by hand and repeats kMaxDriveSeconds; change both together.
constexpr const char* kUsage =
    "usage: roadwend [options]\n"
    "  --headless        run without a window, sound or devices (simulated clock)\n"
    "  --data-dir DIR    keep the save data and preferences in DIR (relative to the current folder)\n"
    "  --scene N         start in the scene with build index N (default 0)\n"
    "  --frames N        length of a headless run in frames (at most a day's worth)\n"
    "  --seconds S       length of a run in seconds, at most 86400 (simulated when headless)\n"
    "  --screenshot FILE save a PNG of the last frame (needs a window)\n"
    "  --input-script F  drive the player vehicle from a script of timed inputs\n"
    "  --report          with --input-script: print time, speed, rpm, gear and position each second\n"
    "                    (and, in a gameplay scene, the game state, money and current mission, and the\n"
    "                    player car's damage, felony, busting, busted state, fine and on-screen message)\n"
    "  --help            show this text\n";

// The optional fields tell "not given" from 0: --frames 0 is a run of no frames, while leaving it
// out lets --seconds decide the length. For the strings, empty means not given.
struct Options {
    bool headless = false;
    std::string dataDir;
    int scene = 0;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string inputScript;
    bool report = false;
};

// Accepts the text only if the number uses all of it: "12" passes, while "12x" stops at the x and
// fails, as do an empty text and a value too large for T. A failed parse may still have written to
// `out`, so callers must test the result first.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Returns an exit code when the program should stop at once.
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    // Options are read left to right and a repeated one replaces its earlier value. The first bad
    // option returns 2, and --help returns 0 at once without looking at what follows it.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument as it stands and moves `i` past it, so the loop does not read it
        // again as an option. "--scene --report" therefore fails as a bad build index.
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "roadwend: option %.*s needs a value\n", static_cast<int>(name.size()),
                             name.data());
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            auto v = value(a);
            if (!v) return 2;
            // Since an empty dataDir means "not given", main would otherwise ignore the option
            // without a word.
            if (v->empty()) {
                std::fprintf(stderr, "roadwend: --data-dir expects a folder, got an empty name\n");
                return 2;
            }
            o.dataDir = std::string(*v);
        } else if (a == "--scene") {
            auto v = value(a);
            if (!v) return 2;
            // Only the lower bound is tested here; main asks CheckScene whether the index can be
            // loaded.
            if (!ParseNumber(*v, o.scene) || o.scene < 0) {
                std::fprintf(stderr, "roadwend: --scene expects a build index (0 or more), got '%s'\n",
                             std::string(*v).c_str());
                return 2;
            }
        } else if (a == "--frames") {
            auto v = value(a);
            if (!v) return 2;
            long long n = 0;
            // The frame limit is the time limit divided by the default frame length, which main's
            // own config keeps. At 0.02 s a frame, for example, a day is 4,320,000 frames.
            const long long most = static_cast<long long>(kMaxDriveSeconds / rw::EngineConfig{}.frameLength);
            if (!ParseNumber(*v, n) || n < 0 || n > most) {
                std::fprintf(stderr, "roadwend: --frames expects a whole number of frames from 0 to %lld, got '%s'\n",
                             most, std::string(*v).c_str());
                return 2;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            auto v = value(a);
            if (!v) return 2;
            double s = 0;
            // from_chars also reads "inf" and "nan": the range test refuses both.
            if (!ParseNumber(*v, s) || !(s >= 0 && s <= kMaxDriveSeconds)) {
                std::fprintf(stderr, "roadwend: --seconds expects a number of seconds from 0 to %.0f, got '%s'\n",
                             kMaxDriveSeconds, std::string(*v).c_str());
                return 2;
            }
            o.seconds = s;
        } else if (a == "--input-script") {
            auto v = value(a);
            if (!v) return 2;
            o.inputScript = std::string(*v);
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v) return 2;
            o.screenshot = std::string(*v);
        } else {
            std::fprintf(stderr, "roadwend: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    if (auto code = ParseArgs(argc, argv, opts)) return *code;

    // Done before the engine and its subsystems exist, so that they start with the chosen folder.
    if (!opts.dataDir.empty()) rw::DataDir::Set(opts.dataDir);
    // Checked before the engine is built, so a bad index ends the program without opening a
    // window.
    if (auto err = rw::SceneManager::CheckScene(opts.scene)) {
        std::fprintf(stderr, "roadwend: cannot load scene: %s\n", err->c_str());
        return 2;
    }

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. This must come before the screenshot
    // test below, so that a screenshot asked for on a machine without a display is refused instead
    // of running headless with no picture.
    if (!opts.headless && !(display && *display) && !(wayland && *wayland)) {
        std::fprintf(stderr, "roadwend: no display found; running headless\n");
        opts.headless = true;
    }
    if (opts.report && opts.inputScript.empty()) {
        std::fprintf(stderr, "roadwend: --report needs --input-script\n");
        return 2;
    }
    if (opts.headless && !opts.screenshot.empty()) {
        std::fprintf(stderr, "roadwend: --screenshot needs a window (run without --headless, e.g. under xvfb-run)\n");
        return 2;
    }

    int code = 0;
    {
        // The engine lives in this inner block so that it is destroyed before the shared thread
        // pool shuts down; `code` is declared outside to outlive it.
        rw::EngineConfig config;
        config.headless = opts.headless;
        rw::Engine engine(config);
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>());  // pumps the window's events first
        engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        // Must be in place before LoadScene: RunDriveScript relies on a physics world that was
        // there when the scene loaded.
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
        engine.AddSubsystem(std::make_unique<rw::AudioSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        engine.AddSubsystem(std::make_unique<rw::NotificationSystem>());
        roadwend::ConnectPlatformEvents();
        FixCultureRuntime::FixCulture();
        if (!rw::SceneManager::LoadScene(opts.scene)) {
            // No early return here, so a failed load still disconnects the events and shuts the
            // pool down.
            code = 2;
        } else {
            rw::Log::Info("Scene \"" + rw::SceneManager::activeSceneName() + "\" loaded");
            auto* render = engine.GetSubsystem<rw::RenderSystem>();
            const bool wantShot = !opts.screenshot.empty();
            if (!opts.inputScript.empty()) {
                DriveScriptOptions drive;
                drive.scriptPath = opts.inputScript;
                drive.report = opts.report;
                drive.seconds = opts.seconds;
                // --frames wins over --seconds, here and in the branches below. With 0.02 s
                // frames, --frames 250 becomes a drive of 5 s.
                if (opts.frames) drive.seconds = static_cast<double>(*opts.frames) * config.frameLength;
                code = RunDriveScript(drive);
                if (wantShot) {
                    if (!render->RequestScreenshot(opts.screenshot)) code = 2;
                    // The picture is taken from a frame drawn after the request, so one more frame
                    // runs beyond the drive's length.
                    engine.RunFrames(1);
                }
            } else if (opts.frames) {
                const auto n = static_cast<uint64_t>(*opts.frames);
                // Stops one frame short so that the screenshot request falls before the last frame
                // and the total stays n: for 100 frames, 99 run here and 1 below. `n` is unsigned,
                // so without the test 0 - 1 would wrap to a huge count.
                if (n > 0) engine.RunFrames(n - 1);
                if (wantShot && !render->RequestScreenshot(opts.screenshot)) code = 2;
                if (n > 0) engine.RunFrames(1);
            } else {
                // -1 stands for no length given.
                engine.Run(opts.seconds ? *opts.seconds : -1);
                if (wantShot) {
                    if (!render->RequestScreenshot(opts.screenshot)) code = 2;
                    engine.RunFrames(1);
                }
            }
            rw::Log::Info("Ran " + std::to_string(rw::Time::frameCount()) + " frames");
        }
        // Runs while the engine is still alive, so no event handler is left behind when its
        // subsystems go.
        roadwend::DisconnectPlatformEvents();
    }
    rw::ThreadPool::Shared().Shutdown();
    return code;
}
