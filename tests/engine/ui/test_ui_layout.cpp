// Rectangles, canvas scaling, layout groups, texts, image fills, canvas-group
// alpha and masks, checked through the rectangles and the Draw2D quads.
#include <cmath>
#include <set>

#include "UiTestSupport.hpp"

namespace {

using uitest::QuadArea;
using uitest::UiTest;

glm::vec4 ScreenRect(rw::RectTransform* rt) {
    const rw::Rect r = rt->screenRect();
    return {r.min.x, r.min.y, r.size.x, r.size.y};
}

void ExpectRect(const glm::vec4& got, const glm::vec4& want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << "component " << i;
}

TEST_F(UiTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec4 screen;  // x, y (bottom-left), width, height
    };
    // The parent is 400 x 200, centred on the screen: x 440..840, y 260..460.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {450, 265, 380, 190}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {780, 430, 50, 20}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {440, 265, 400, 30}},
    };
    auto* parent = Box(canvas, "Parent", {640, 360}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = rw::CreateUIObject(c.name, &parent->transform());
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(ScreenRect(rt), c.screen);
    }
    // Resizing the parent moves and stretches what is anchored to it.
    parent->sizeDelta = {600, 200};
    auto* strip = parent->transform().Find("bottom strip")->object().GetComponent<rw::RectTransform>();
    ExpectRect(ScreenRect(strip), {340, 265, 600, 30});
}

TEST_F(UiTest, RotationAndOutsideMovesGoThroughTheTransform) {
    auto* bar = Box(canvas, "Bar", {640, 360}, {200, 20});
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(rw::RectTransformUtility::RectangleContainsScreenPoint(*bar, {640, 440}));
    EXPECT_FALSE(rw::RectTransformUtility::RectangleContainsScreenPoint(*bar, {700, 360}));
    glm::vec2 local;
    ASSERT_TRUE(rw::RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {640, 440}, local));
    EXPECT_NEAR(local.x, 80, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    glm::vec3 corners[4];
    bar->GetWorldCorners(corners);  // bottom-left of the rotated bar is at its right side
    EXPECT_NEAR(corners[0].x, 650, 1e-3f);
    EXPECT_NEAR(corners[0].y, 260, 1e-3f);

    // Moving the object itself carries the anchored position along.
    bar->transform().SetLocalEulerAngles({0, 0, 0});
    glm::vec3 p = bar->transform().localPosition();
    bar->transform().SetLocalPosition(p + glm::vec3(30, -10, 0));
    bar->Refresh();
    EXPECT_EQ(bar->anchoredPosition, glm::vec2(670, 350));
    EXPECT_NEAR(bar->screenRect().center().x, 670, 1e-3f);
}

TEST_F(UiTest, ScreenCanvasScalesToTheReferenceResolution) {
    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {{{1280, 720}, 0.5f, 1.0f},
                          {{2560, 1440}, 0.5f, 2.0f},
                          {{1280, 1440}, 0.0f, 1.0f},
                          {{1280, 1440}, 1.0f, 2.0f},
                          {{1280, 1440}, 0.5f, std::sqrt(2.0f)}};
    auto* corner = Box(canvas, "Corner", {0, 0}, {100, 100});
    corner->anchorMin = corner->anchorMax = corner->pivot = glm::vec2(1.0f);
    for (const auto& c : cases) {
        rw::Draw2D::SetHeadlessScreenSize(c.screen);
        auto* cv = canvas->GetComponent<rw::Canvas>();
        cv->matchWidthOrHeight = c.match;
        EXPECT_NEAR(cv->currentScale(), c.scale, 1e-5f);
        // Anchored to the top-right corner, it stays in that corner at the scaled size.
        const float s = c.scale * 100;
        ExpectRect(ScreenRect(corner), {c.screen.x - s, c.screen.y - s, s, s});
    }
}

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    // A row: fixed child sizes, padding, spacing, centred vertically; inactive and ignored children skipped.
    auto* row = Box(canvas, "Row", {640, 360}, {400, 100});  // x 440..840, y 310..410
    auto* h = row->object().AddComponent<rw::HorizontalLayoutGroup>();
    h->padding = {10, 0, 5, 0};
    h->spacing = 10;
    h->childAlignment = rw::TextAnchor::MiddleLeft;
    std::vector<rw::RectTransform*> cells;
    for (float w : {50.0f, 60.0f, 70.0f}) {
        cells.push_back(rw::CreateUIObject("Cell", &row->transform()));
        cells.back()->sizeDelta = {w, 40};
        if (cells.size() == 1) {
            rw::CreateUIObject("Hidden", &row->transform())->object().SetActive(false);
            auto* free = rw::CreateUIObject("Free", &row->transform());
            free->object().AddComponent<rw::LayoutElement>()->ignoreLayout = true;
        }
    }
    // A column that sizes its children to share the height.
    auto* col = Box(canvas, "Column", {200, 400}, {200, 300});  // x 100..300, y 250..550
    auto* v = col->object().AddComponent<rw::VerticalLayoutGroup>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 5;
    v->childControlWidth = v->childControlHeight = true;
    std::vector<rw::RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(rw::CreateUIObject("Item", &col->transform()));
    // A grid of three columns.
    auto* gridRt = Box(canvas, "Grid", {1000, 500}, {300, 200});  // x 850..1150, y 400..600
    auto* grid = gridRt->object().AddComponent<rw::GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->spacing = {10, 10};
    grid->constraint = rw::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<rw::RectTransform*> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(rw::CreateUIObject("Tile", &gridRt->transform()));

    engine.Frame();
    const float top = 410 - 5 - (95 - 40) / 2.0f;  // children centred in the inner height
    ExpectRect(ScreenRect(cells[0]), {450, top - 40, 50, 40});
    ExpectRect(ScreenRect(cells[1]), {510, top - 40, 60, 40});
    ExpectRect(ScreenRect(cells[2]), {580, top - 40, 70, 40});
    const float each = (280 - 2 * 5) / 3.0f;
    for (int i = 0; i < 3; ++i)
        ExpectRect(ScreenRect(rows[static_cast<size_t>(i)]),
                   {110, 540 - (each + 5) * static_cast<float>(i) - each, 180, each});
    ExpectRect(ScreenRect(tiles[4]), {850 + 60, 600 - 60 - 50, 50, 50});
    ExpectRect(ScreenRect(tiles[3]), {850, 600 - 60 - 50, 50, 50});

    // Right alignment and reversed order in the row.
    h->childAlignment = rw::TextAnchor::MiddleRight;
    h->reverseArrangement = true;
    engine.Frame();
    ExpectRect(ScreenRect(cells[0]), {840 - 50, top - 40, 50, 40});
    ExpectRect(ScreenRect(cells[2]), {840 - 50 - 10 - 60 - 10 - 70, top - 40, 70, 40});
}

TEST_F(UiTest, TextIsDrawnFromASharedGlyphAtlasWithAlignmentAndWrapping) {
    auto makeText = [&](const std::string& s, rw::TextAnchor a, int size, glm::vec2 centre) {
        auto* rt = Box(canvas, "Text", centre, {300, 60});
        auto* t = rt->object().AddComponent<rw::Text>();
        t->text = s;
        t->alignment = a;
        t->fontSize = size;
        t->color = {1, 1, 0, 1};
        return t;
    };
    rw::Text* left = makeText("Hello", rw::TextAnchor::MiddleLeft, 20, {640, 100});
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 5u);
    const auto atlas = quads[0].texture;
    ASSERT_TRUE(atlas);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, atlas);
        EXPECT_EQ(q.color, glm::vec4(1, 1, 0, 1));
        minX = std::min(minX, q.corners[0].x);
        maxX = std::max(maxX, q.corners[1].x);
        // Each glyph samples a non-empty part of the atlas.
        EXPECT_GT(q.uv[1].x, q.uv[0].x);
        EXPECT_GT(q.uv[3].y, q.uv[0].y);
    }
    EXPECT_NEAR(minX, 490, 4.0f) << "left-aligned text starts at the rectangle's left edge";
    const float width = maxX - minX;
    EXPECT_GT(width, 40);
    // The glyphs carry coverage in the atlas' alpha.
    {
        const auto& px = atlas->pixels();
        int covered = 0;
        for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
        EXPECT_GT(covered, 50);
    }

    left->alignment = rw::TextAnchor::MiddleRight;
    quads = DrawnQuads();
    maxX = -1e9f;
    for (const auto& q : quads) maxX = std::max(maxX, q.corners[1].x);
    EXPECT_NEAR(maxX, 790, 4.0f);
    left->alignment = rw::TextAnchor::MiddleCenter;
    quads = DrawnQuads();
    minX = 1e9f, maxX = -1e9f;
    for (const auto& q : quads) minX = std::min(minX, q.corners[0].x), maxX = std::max(maxX, q.corners[1].x);
    EXPECT_NEAR((minX + maxX) / 2, 640, 3.0f);

    // Same size shares the atlas, another size has its own; wrapping makes a second line.
    makeText("Hello again", rw::TextAnchor::UpperLeft, 20, {640, 300});
    rw::Text* big = makeText("Big", rw::TextAnchor::UpperLeft, 40, {640, 500});
    rw::Text* wrapped = makeText("wrap these words", rw::TextAnchor::UpperLeft, 20, {640, 650});
    wrapped->GetComponent<rw::RectTransform>()->sizeDelta = {90, 60};
    quads = DrawnQuads();
    std::set<rw::Texture*> textures;
    for (const auto& q : quads) textures.insert(q.texture.get());
    EXPECT_EQ(textures.size(), 2u);
    EXPECT_GT(big->preferredSize().y, 1.8f * left->preferredSize().y);
    std::set<long> lines;
    for (const auto& c : wrapped->layout().carets) lines.insert(std::lround(c.baseline.y));
    EXPECT_EQ(lines.size(), 3u) << "\"wrap these words\" in 90 pixels: one word per line";
}

TEST_F(UiTest, TextOnAWorldCanvasMeasuresAtTheResolutionItIsDrawnAt) {
    auto* sign = rw::SceneObject::Create("Sign");
    auto* rt = sign->AddComponent<rw::RectTransform>();
    auto* cv = sign->AddComponent<rw::Canvas>();
    cv->renderMode = rw::CanvasRenderMode::WorldSpace;
    rt->sizeDelta = {400, 100};
    auto* label = rw::CreateUIObject("Label", &sign->transform());
    label->SetStretch();
    auto* t = label->object().AddComponent<rw::Text>();
    t->text = "Sign";
    t->fontSize = 20;
    t->wrap = false;
    // A resolution of 0 or below (bad data) is drawn at the smallest one; layout
    // groups measure the text the same way, with a finite size.
    for (float res : {2.0f, 0.0f, -1.0f}) {
        SCOPED_TRACE(res);
        cv->worldTextResolution = res;
        const glm::vec2 measured = t->preferredSize();
        ASSERT_TRUE(std::isfinite(measured.x) && std::isfinite(measured.y));
        EXPECT_GT(measured.x, 0.0f);
        EXPECT_NEAR(measured.x, t->layout().size.x, 0.05f * measured.x);
    }
}

TEST_F(UiTest, ImageFillsCutTheQuad) {
    auto* rt = Box(canvas, "Bar", {300, 300}, {200, 200});  // x 200..400, y 200..400
    auto* img = AddImage(rt);
    img->type = rw::ImageType::Filled;
    img->fillMethod = rw::FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(QuadArea(quads[0]), 200 * 100, 1e-2f);
    EXPECT_NEAR(uitest::QuadCentre(quads[0]).x, 250, 1e-3f);
    EXPECT_NEAR(quads[0].uv[1].x, 0.5f, 1e-6f);
    img->fillMethod = rw::FillMethod::Vertical;
    img->fillOrigin = 1;  // from the top
    img->fillAmount = 0.25f;
    quads = DrawnQuads();
    EXPECT_NEAR(uitest::QuadCentre(quads[0]).y, 375, 1e-3f);

    // Radial fills of a square cover the swept share of its area.
    img->fillMethod = rw::FillMethod::Radial360;
    img->fillOrigin = 0;
    for (float fill : {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        img->fillAmount = fill;
        float area = 0;
        for (const auto& q : DrawnQuads()) area += QuadArea(q);
        EXPECT_NEAR(area, 200 * 200 * fill, 1.0f) << fill;
    }
    // Clockwise from the bottom, the first quarter lies on the left half.
    img->fillAmount = 0.25f;
    for (const auto& q : DrawnQuads())
        for (const auto& c : q.corners) EXPECT_LE(c.x, 300.001f);
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndMasksClip) {
    auto* outer = Box(canvas, "Outer", {300, 300}, {200, 200});
    auto* g1 = outer->object().AddComponent<rw::CanvasGroup>();
    g1->alpha = 0.5f;
    auto* inner = Box(outer, "Inner", {100, 100}, {100, 100});
    auto* g2 = inner->object().AddComponent<rw::CanvasGroup>();
    g2->alpha = 0.5f;
    AddImage(inner, {1, 1, 1, 0.8f});
    auto quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].color.a, 0.8f * 0.25f, 1e-6f);
    g2->ignoreParentGroups = true;
    EXPECT_NEAR(DrawnQuads()[0].color.a, 0.8f * 0.5f, 1e-6f);
    g2->alpha = 0;
    EXPECT_TRUE(DrawnQuads().empty());

    // A mask clips drawing and pointer hits to its rectangle.
    auto* view = Box(canvas, "View", {800, 300}, {100, 100});  // x 750..850, y 250..350
    view->object().AddComponent<rw::RectMask>();
    auto* content = Box(view, "Content", {50, 0}, {100, 200});  // y 150..350 on screen: half outside
    AddImage(content);
    quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Clip in Draw2D pixels (top-left origin): y from 720 - 350.
    EXPECT_EQ(quads[0].clip, glm::vec4(750, 370, 100, 100));
    EXPECT_FALSE(rw::EventSystem::RaycastAll({800, 300}).empty());
    EXPECT_TRUE(rw::EventSystem::RaycastAll({800, 200}).empty());
}

}  // namespace
