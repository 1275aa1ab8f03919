// A real window (run under xvfb-run): renders a lit box, a particle burst, a
// render-texture view and a button-shaped overlay quad to a PNG and checks
// coarse pixel statistics.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Render.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Pixels are packed three bytes each, row after row from the top, with no padding between rows. A
// default Image has w and h of 0 and an empty rgb, which is also what a failed Load returns.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // Does no bounds check, so the caller must keep 0 <= x < w and 0 <= y < h. With w = 640, pixel
    // (1, 2) starts at byte (2 * 640 + 1) * 3 = 3843. The bytes are scaled from 0..255 to 0..1.
    glm::vec3 At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean colour of a square around a point.
    glm::vec3 Mean(int cx, int cy, int r = 4) const {
        // The square has a side of 2r + 1 pixels, so the default r = 4 averages 81 of them. Pixels
        // outside the image are left out of both the sum and the count, so a square over the
        // border averages the part that remains.
        glm::vec3 s(0);
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h) {
                    s += At(x, y);
                    ++n;
                }
        // A square wholly outside the image, or an empty image, gives black instead of a division
        // by zero.
        return n ? s / static_cast<float>(n) : s;
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    // The final 3 makes stb convert to RGB whatever the file stores, which matches the stride used
    // by At. n receives the file's own channel count and is not used.
    stbi_uc* d = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (d) {
        // The pixels are copied into the vector so that stb's buffer can be freed at once; a 640 x
        // 360 image takes 691200 bytes.
        img.rgb.assign(d, d + static_cast<size_t>(img.w) * img.h * 3);
        stbi_image_free(d);
    }
    return img;
}

// Serves both as the colour SubmitButton draws and as the value the first test expects back from
// the PNG, so the two cannot drift apart.
constexpr glm::vec4 kButton{0.10f, 0.45f, 0.95f, 1.0f};

// GoogleTest builds a new fixture for each test, so each gets its own engine and render system.
// The scene is not built here: a test calls BuildScene itself, after checking that there is a
// window.
struct WindowTest : ::testing::Test {
    WindowTest() : engine(rw::EngineConfig{.headless = false}) {
        rw::WindowConfig cfg;
        // The tests sample fixed pixel positions, such as (120, 305) for the button, so a change
        // of window size means changing those positions too.
        cfg.width = 640;
        cfg.height = 360;
        cfg.vsync = false;
        cfg.resizable = false;
        // The engine takes ownership of the render system; rs is fetched back as a plain pointer
        // and must not be deleted.
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>(cfg));
        rs = engine.GetSubsystem<rw::RenderSystem>();
    }

    // Sets cam and particles, which are null until this has run. The camera looks from z = -6 at a
    // point near the origin, which puts the box close to the middle of the picture.
    void BuildScene() {
        auto* camObj = rw::SceneObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 2.0f, -6});
        camObj->transform().LookAt({0, 0.5f, 0});
        cam = camObj->AddComponent<rw::Camera>();

        auto* sunObj = rw::SceneObject::Create("Sun");
        sunObj->transform().SetEulerAngles({50, 30, 0});
        auto* sun = sunObj->AddComponent<rw::Light>();
        sun->type = rw::LightType::Directional;
        sun->shadows = rw::LightShadows::Hard;

        auto* ground = rw::SceneObject::Create("Ground");
        ground->AddComponent<rw::MeshFilter>()->SetSharedMesh(rw::MeshBuilder::Plane({40, 40}));
        ground->AddComponent<rw::MeshRenderer>()->sharedMaterials = {rw::Material::FromColor({0.4f, 0.4f, 0.4f, 1})};

        auto* box = rw::SceneObject::Create("Box");
        // Half the box's height of 1.5 is 0.75, so its underside sits at y = 0.
        box->transform().SetPosition({0, 0.75f, 0});
        box->transform().SetEulerAngles({0, 30, 0});
        box->AddComponent<rw::MeshFilter>()->SetSharedMesh(rw::MeshBuilder::RoundedBox({1.5f, 1.5f, 1.5f}, 0.1f, 8));
        box->AddComponent<rw::MeshRenderer>()->sharedMaterials = {rw::Material::FromColor({0.9f, 0.1f, 0.1f, 1})};

        auto* sparks = rw::SceneObject::Create("Sparks");
        sparks->transform().SetPosition({-2.2f, 0.3f, 0});
        sparks->transform().SetEulerAngles({-80, 0, 0});  // pitch up: emit upward
        particles = sparks->AddComponent<rw::ParticleSystem>();
        particles->playOnAwake = false;
        particles->Stop();
        particles->startSpeed = 1.5f;
        particles->startSize = 0.25f;
        // The lifetime has to outlast the simulated 0.6 s plus the frames drawn before a
        // screenshot, three at 1/60 s in Shoot, or there would be no sparks left to count.
        particles->startLifetime = 5;
        particles->startColor = {1.0f, 0.9f, 0.2f, 1};
        particles->fadeOut = false;
        particles->Emit(150);
        // At a start speed of 1.5, a particle covers about 0.9 units in 0.6 s if nothing else acts
        // on it, which carries the burst towards the height the first test searches.
        particles->Simulate(0.6f);  // let the burst spread
    }

    // Corners run clockwise from the top left in pixels with y pointing down, and the uv entries
    // follow the same order. The quad spans 160 x 50 pixels and its middle is (120, 305), the
    // point the first test samples.
    void SubmitButton() {
        rw::Draw2DQuad q;
        const glm::vec2 tl(40, 280), br(200, 330);
        q.corners[0] = tl;
        q.corners[1] = {br.x, tl.y};
        q.corners[2] = br;
        q.corners[3] = {tl.x, br.y};
        q.uv[0] = {0, 0};
        q.uv[1] = {1, 0};
        q.uv[2] = {1, 1};
        q.uv[3] = {0, 1};
        q.color = kButton;
        q.order = 10;
        rw::Draw2D::Submit(q);
    }

    // Runs the given number of frames and returns the picture of the last one. frames must be at
    // least 1, since otherwise no screenshot is requested.
    Image Shoot(const std::string& name, int frames = 3) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        // Removing an old file first means that a screenshot that was never written shows up as a
        // failed load, not as a picture from an earlier run.
        std::remove(path.c_str());
        for (int i = 0; i < frames; ++i) {
            // The overlay quad is submitted again before every frame; the first test's count of
            // one 2D quad after three frames shows that quads do not pile up.
            SubmitButton();
            // The request must come before the Frame call that is to fulfil it. With frames = 3 it
            // is made at i = 2.
            if (i == frames - 1) {
                EXPECT_TRUE(rs->RequestScreenshot(path));
            }
            engine.Frame(1.0f / 60);
        }
        // The file is read right after this, so the request has to be finished by the time Frame
        // returns.
        EXPECT_FALSE(rs->screenshotPending());
        return Load(path);
    }

    rw::Engine engine;
    rw::RenderSystem* rs = nullptr;
    rw::Camera* cam = nullptr;
    rw::ParticleSystem* particles = nullptr;
};

TEST_F(WindowTest, LitBoxParticlesAndButtonReachThePng) {
    ASSERT_TRUE(rs->hasWindow()) << "an Xvfb display with GL 3.3 core is needed";
    BuildScene();
    const Image img = Shoot("roadwend_render_window.png");
    ASSERT_EQ(img.w, 640);
    ASSERT_EQ(img.h, 360);

    // The box fills the centre: red and lit (brighter than the ambient term alone).
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0.75f, 0});
    // The projected point is used directly as an image position, so WorldToScreenPoint must count
    // in pixels from the top left, as the PNG does.
    const glm::vec3 box = img.Mean(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(box.r, 0.3f);
    EXPECT_GT(box.r, 2.5f * box.g);
    EXPECT_GT(box.r, 2.5f * box.b);

    // The button's colour where it stands.
    const glm::vec3 button = img.Mean(120, 305);
    EXPECT_NEAR(button.r, kButton.r, 0.03f);
    EXPECT_NEAR(button.g, kButton.g, 0.03f);
    EXPECT_NEAR(button.b, kButton.b, 0.03f);

    // The particle burst: yellow billboards above the emitter.
    int yellow = 0;
    // The search is centred 1.2 units above the emitter's own position of y = 0.3, where the burst
    // has risen to. It covers 120 x 120 pixels, clipped to the image.
    const glm::vec3 emitter = cam->WorldToScreenPoint({-2.2f, 1.5f, 0});
    for (int y = static_cast<int>(emitter.y) - 60; y < static_cast<int>(emitter.y) + 60; ++y) {
        for (int x = static_cast<int>(emitter.x) - 60; x < static_cast<int>(emitter.x) + 60; ++x) {
            if (x >= 0 && y >= 0 && x < img.w && y < img.h) {
                const glm::vec3 c = img.At(x, y);
                if (c.r > 0.7f && c.g > 0.6f && c.b < 0.45f) ++yellow;
            }
        }
    }
    EXPECT_GT(yellow, 100) << "particle pixels near the emitter";

    // Not a blank image: sky above, ground below, differing.
    const glm::vec3 sky = img.Mean(320, 10), groundPx = img.Mean(600, 350);
    EXPECT_GT(glm::length(sky - groundPx), 0.15f);
    EXPECT_GT(sky.b, sky.r) << "sky is blue";
    EXPECT_GT(rs->stats().drawCalls, 3);
    EXPECT_EQ(rs->stats().quads2D, 1);
    EXPECT_GT(rs->stats().shadowCasters, 0) << "the sun casts shadows on High";
}

TEST_F(WindowTest, PostProcessingDarkensTheCornersAndRenderTexturesShowInTheOverlay) {
    ASSERT_TRUE(rs->hasWindow());
    BuildScene();
    const Image plain = Shoot("roadwend_render_plain.png");
    cam->postProcessing = true;
    const Image post = Shoot("roadwend_render_post.png");
    ASSERT_EQ(post.w, 640);
    // Radius 5 around (6, 6) covers pixels 1 to 11 in both directions, so the whole square lies
    // inside the corner of the image.
    const glm::vec3 a = plain.Mean(6, 6, 5), b = post.Mean(6, 6, 5);
    // The summed channels must drop by more than a fifth, so slight differences between the two
    // shots do not pass as a vignette.
    EXPECT_LT(b.r + b.g + b.b, 0.8f * (a.r + a.g + a.b)) << "vignette";
    const glm::vec3 mid = post.Mean(320, 60, 3);
    EXPECT_GT(mid.b, 0.3f) << "the centre stays bright";
    cam->postProcessing = false;

    // A second camera renders the box into a texture shown top-right, upright.
    auto* rtObj = rw::SceneObject::Create("Mirror Camera");
    rtObj->transform().SetPosition({0, 0.75f, -4});
    auto* rtCam = rtObj->AddComponent<rw::Camera>();
    rtCam->clearFlags = rw::CameraClear::SolidColor;
    // Pure green cannot be confused with the red box, so a sample tells whether it hit the box or
    // the cleared background.
    rtCam->backgroundColor = {0, 1, 0, 1};
    // At the box's distance of 4 units, half the view is 4 * tan(20°), about 1.46 units, against
    // the box's half height of 0.75. This leaves room above the box for the background.
    rtCam->fieldOfView = 40;
    rtCam->SetTargetTexture(rw::Texture::RenderTarget(128, 128));
    rw::Draw2DQuad q;
    q.corners[0] = {480, 20};
    q.corners[1] = {620, 20};
    q.corners[2] = {620, 160};
    q.corners[3] = {480, 160};
    q.uv[0] = {0, 0};
    q.uv[1] = {1, 0};
    q.uv[2] = {1, 1};
    q.uv[3] = {0, 1};
    q.texture = rtCam->targetTexture();
    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file.
    const std::string path = (std::filesystem::temp_directory_path() / ("roadwend_render_rt_" + std::to_string(::getpid()) + ".png")).string();
    // The screenshot is taken in the second frame, when the texture camera has already had one
    // full frame to fill its target, whatever the order of cameras and overlay within a frame.
    for (int i = 0; i < 2; ++i) {
        rw::Draw2D::Submit(q);
        if (i == 1) rs->RequestScreenshot(path);
        engine.Frame(1.0f / 60);
    }
    const Image rt = Load(path);
    ASSERT_EQ(rt.w, 640);
    // (550, 90) is the middle of the quad, which spans 480 to 620 across and 20 to 160 down.
    const glm::vec3 inside = rt.Mean(550, 90, 3);
    EXPECT_GT(inside.r, 2.0f * inside.g) << "the box fills the middle of the render texture";
    // The box's bottom edge stands above the quad's bottom (ground-level green): rows not flipped.
    const glm::vec3 top = rt.Mean(550, 24, 2), bottom = rt.Mean(550, 156, 2);
    // Row 24 is just 4 pixels below the quad's upper edge and above the box, so the green clear
    // colour has to show there.
    EXPECT_GT(top.g, 0.5f);
    EXPECT_GT(bottom.r + bottom.g + bottom.b, 0.1f);
}

}  // namespace
