// The City's layout, generator and lane data: the shipped layout makes a real
// street network, the lane file is what the generator writes, bad layouts are
// refused with the offending key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "game/City/CityBuilder.hpp"

namespace {

// Opens in binary mode so that line endings reach the comparison with the generator's text
// unchanged. A file that cannot be opened gives an empty string, which then shows up as a mismatch
// rather than as an exception.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CityLayoutTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use layout without
    // checking that it was read.
    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        auto l = CityBuilder::ReadLayout("city/layout.json");
        ASSERT_TRUE(l);
        layout = *l;
    }
    city::Layout layout;
};

TEST_F(CityLayoutTest, ShippedLayoutIsACityOfStreetsCrossingsAndSlopes) {
    EXPECT_GE(layout.x.back() - layout.x.front(), 1500.0f);
    EXPECT_GE(layout.z.back() - layout.z.front(), 1500.0f);
    // Four-way and T crossings.
    int fourWay = 0, tee = 0;
    for (int j = 0; j < layout.nz(); ++j)
        for (int i = 0; i < layout.nx(); ++i) {
            // EdgeAlongX(i, j) is the stretch of x line i between z lines j and j + 1, and
            // EdgeAlongZ(i, j) the stretch of z line j between x lines i and i + 1. The sum is
            // therefore the number of arms at crossing (i, j). On the border some of these indices
            // lie outside the grid and must answer false, or the count is wrong.
            const int degree = layout.EdgeAlongX(i, j - 1) + layout.EdgeAlongX(i, j) + layout.EdgeAlongZ(i - 1, j) +
                               layout.EdgeAlongZ(i, j);
            fourWay += degree == 4;
            // Crossings on the outer lines have an arm missing anyway, so three arms there say
            // nothing. Inside the grid, three arms mean that a block has swallowed one street.
            tee += degree == 3 && i > 0 && j > 0 && i < layout.nx() - 1 && j < layout.nz() - 1;
        }
    EXPECT_GT(fourWay, 50);
    EXPECT_GE(tee, 4);
    // Gentle slopes: some streets climb, none steeper than 6 %.
    float steepest = 0;
    for (int j = 0; j + 1 < layout.nz(); ++j)
        for (int i = 0; i < layout.nx(); ++i) {
            // Climb divided by distance between neighbouring crossings, measured along Z: 3 m over
            // 100 m gives 0.03, which lies within both limits below.
            const float dh = layout.Height(layout.x[i], layout.z[j + 1]) - layout.Height(layout.x[i], layout.z[j]);
            steepest = std::max(steepest, std::abs(dh) / (layout.z[j + 1] - layout.z[j]));
        }
    EXPECT_GT(steepest, 0.02f);
    EXPECT_LT(steepest, 0.06f);
    std::set<std::string> kinds;
    for (const auto& b : layout.blocks) kinds.insert(b.kind);
    // Comparing whole sets demands that all three kinds occur and also that no other kind does.
    EXPECT_EQ(kinds, (std::set<std::string>{"buildings", "park", "plaza"}));
}

TEST_F(CityLayoutTest, CommittedLaneFileIsTheGeneratorsOutput) {
    const auto committed = ReadText(std::filesystem::path(ROADWEND_ASSET_DIR) / "city" / "lanes.json");
    EXPECT_EQ(committed, city::LanesText(layout)) << "run build/release/app/roadwend_citygen after editing the layout";
    // With exceptions turned off, a parse error gives a discarded value, which the next line can
    // test for.
    const auto j = nlohmann::json::parse(committed, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_TRUE(j["loops"].is_array());
    std::map<std::string, int> kinds;
    // A kind that never occurs is created with a count of 0 when it is looked up below, so it
    // fails the expectation there instead of throwing.
    for (const auto& loop : j["loops"]) kinds[loop["kind"].get<std::string>()]++;
    EXPECT_GE(kinds["traffic"], 3);
    EXPECT_GE(kinds["race"], 1);
    EXPECT_GE(kinds["pursuit"], 1);
}

TEST_F(CityLayoutTest, LoopsAreClosedAndRunInTheRightHandLane) {
    for (const auto& loop : layout.loops) {
        SCOPED_TRACE(loop.name);
        const auto pts = city::LanePoints(layout, loop);
        ASSERT_GE(pts.size(), 8u);
        for (size_t k = 0; k < pts.size(); ++k) {
            // Wrapping the index puts the closing stretch through the same checks as the others,
            // so a loop whose ends do not meet fails the gap limit.
            const glm::vec3 p = pts[k], q = pts[(k + 1) % pts.size()];  // the last runs back to the first
            const float gap = glm::length(glm::vec2(q.x - p.x, q.z - p.z));
            // Gaps are measured flat, without the slope. The lower limit also catches doubled
            // points, which would leave no direction to normalize further down.
            EXPECT_GE(gap, 8.0f) << k;
            EXPECT_LE(gap, 20.0f) << k;
            EXPECT_TRUE(layout.OnRoad(p.x, p.z)) << k;
            EXPECT_NEAR(p.y, layout.Height(p.x, p.z), 0.01f) << k;
            // A quarter of the carriageway to the right of the street's centre line.
            const glm::vec2 d = glm::normalize(glm::vec2(q.x - p.x, q.z - p.z)), right(d.y, -d.x);
            // The 2D vectors hold world z in y. A stretch along Z is compared with the x lines,
            // and any other stretch with the z lines.
            const bool alongZ = std::abs(d.y) > 0.9f;
            const auto& lines = alongZ ? layout.x : layout.z;
            const auto& widths = alongZ ? layout.widthX : layout.widthZ;
            const float across = alongZ ? p.x : p.z;
            size_t line = 0;
            for (size_t i = 1; i < lines.size(); ++i)
                if (std::abs(across - lines[i]) < std::abs(across - lines[line])) line = i;
            // Multiplying by the right-hand direction makes the offset positive on the right
            // whichever way the loop runs. Heading +Z the right is +X, heading -Z it is -X, so a
            // point 3.5 m on the -X side of its line gives +3.5 in the second case. A 14 m street
            // expects exactly that.
            const float offset = (across - lines[line]) * (alongZ ? right.x : right.y);
            EXPECT_NEAR(offset, widths[line] * 0.25f, 0.01f) << k;
        }
    }
}

TEST_F(CityLayoutTest, GeneratorIsDeterministicAndKeepsLotsFree) {
    const city::Model a = city::Generate(layout), b = city::Generate(layout);
    // Fatal, because the loop below indexes both models with the same c.
    ASSERT_EQ(a.chunks.size(), b.chunks.size());
    for (size_t c = 0; c < a.chunks.size(); ++c) {
        EXPECT_EQ(a.chunks[c].mesh.vertices, b.chunks[c].mesh.vertices);
        EXPECT_EQ(a.chunks[c].mesh.subMeshes, b.chunks[c].mesh.subMeshes);
    }
    EXPECT_GT(a.buildings, 1000);
    EXPECT_GT(a.streetLights, 300);
    EXPECT_GT(a.trees, 100);
    ASSERT_EQ(a.lots.size(), layout.lots.size());
    // The colliders are indexed by the numeric value of Surface, so the two must stay in step.
    const auto& solid = a.colliders[static_cast<size_t>(city::Surface::Solid)].vertices;
    for (const auto& lot : layout.lots) {
        SCOPED_TRACE(lot.name);
        EXPECT_FALSE(layout.OnRoad(lot.center.x, lot.center.y));
        // Only corner points are tested, and the comparison is strict: on a lot 20 m wide a vertex
        // 10 m from the centre is still allowed. The ASSERT stops at the first intruder so that
        // one misplaced building does not flood the output.
        for (const glm::vec3& v : solid)
            ASSERT_FALSE(std::abs(v.x - lot.center.x) < lot.size.x * 0.5f &&
                         std::abs(v.z - lot.center.y) < lot.size.y * 0.5f)
                << "a building or pole stands on the lot at " << v.x << ", " << v.z;
    }
}

TEST(CityLayoutFile, BadLayoutsAreRefusedNamingTheKey) {
    const auto good = nlohmann::json::parse(R"({
        "streets": {"x": [[0, 10], [100, 10], [200, 10]], "z": [[0, 10], [100, 10], [200, 10]]},
        "heights": [[0, 0, 0], [0, 1, 0], [0, 0, 0]],
        "blocks": [{"cells": [0, 0, 1, 2], "kind": "park"}],
        "loops": [{"name": "r", "kind": "race", "corners": [[0, 0], [0, 2], [2, 2], [2, 0]]}]})");
    city::Layout l;
    std::string error;
    ASSERT_TRUE(city::Layout::FromJson(good, l, error)) << error;
    EXPECT_EQ(l.blocks.size(), 3u) << "the park plus two one-cell blocks";
    EXPECT_FALSE(l.EdgeAlongZ(0, 1)) << "no street through the park";
    EXPECT_FLOAT_EQ(l.Height(100, 100), 1.0f);
    // Halfway between a crossing at height 0 and the middle one at height 1, so this checks the
    // interpolation.
    EXPECT_FLOAT_EQ(l.Height(50, 100), 0.5f);
    EXPECT_FLOAT_EQ(l.Height(-500, 900), 0.0f) << "clamped outside the grid";

    // One fault each: the place in the good layout to overwrite, the value put there, and the text
    // the error has to contain.
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* key;
    };
    const Case cases[] = {
        {"/heights/1", nlohmann::json::array({0, 1}), "heights[1]"},
        {"/heights/1/1", "high", "heights[1]"},
        {"/streets/x/1", nlohmann::json::array({5, 10}), "streets.x[1]"},
        {"/streets/z/0", nlohmann::json::array({0, 400}), "streets.z[0]"},
        {"/blocks/0/cells", nlohmann::json::array({0, 0, 3, 1}), "blocks[0].cells"},
        {"/blocks/0/kind", "lake", "blocks[0].kind"},
        {"/loops/0/corners/1", nlohmann::json::array({1, 2}), "loops[0].corners"},
        {"/loops/0/kind", "parade", "loops[0]"},
        {"/seed", -4, "seed"},
        {"/curbHeight", 2.0, "curbHeight"},
        {"/streets/x/2", nlohmann::json::array({90000, 10}), "streets.x[2]"},
        {"/lots", nlohmann::json::parse(R"([{"name": "Lot", "center": [100, 50], "size": [20, 20]}])"), "lots[0]"},
    };
    // Each case starts from a new copy of the good layout, so exactly one thing is wrong with it.
    // Writing through the pointer also creates keys the good layout lacks, such as seed,
    // curbHeight and lots.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json bad = good;
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // Without this, a message left by the previous case could satisfy the search below.
        error.clear();
        EXPECT_FALSE(city::Layout::FromJson(bad, l, error));
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
    // Overlapping blocks, and a loop through the park where no street runs.
    nlohmann::json overlap = good;
    // This block claims cell (0, 1), which the park already covers.
    overlap["blocks"].push_back({{"cells", {0, 1, 1, 2}}});
    EXPECT_FALSE(city::Layout::FromJson(overlap, l, error));
    EXPECT_NE(error.find("overlaps"), std::string::npos) << error;
    nlohmann::json through = good;
    through["loops"][0]["corners"] = {{0, 1}, {2, 1}, {2, 2}, {0, 2}};
    EXPECT_FALSE(city::Layout::FromJson(through, l, error));
    EXPECT_FALSE(city::Layout::FromJson(nlohmann::json::array(), l, error));
    EXPECT_TRUE(city::Generate(city::Layout{}).chunks.empty()) << "a layout not read from a file builds nothing";
}

}  // namespace

namespace {

TEST(CityLayoutFile, UnreadableLayoutFilesAreReportedNotBuilt) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("city_layout_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "city");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the first read.
    std::ofstream(dir / "city" / "broken.json") << "{\"streets\": [";
    std::ofstream(dir / "city" / "wrong.json") << R"({"streets": {"x": "wide"}})";
    std::ofstream(dir / "city" / "deep.json") << std::string(5000, '[') + std::string(5000, ']');
    std::ofstream(dir / "city" / "far.json") << R"({"streets": {"x": [[1e400, 10], [100, 10]]}})";
    rw::Assets::SetRoot(dir);
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {{"city/missing.json", "cannot be read"},
                          {"city/broken.json", "not valid JSON"},
                          {"city/wrong.json", "streets.x"},
                          {"city/deep.json", "nested more than 200 deep"},
                          {"city/far.json", "a number out of range"},
                          {"../city/wrong.json", "inside the asset folder"},
                          {"/etc/hostname", "inside the asset folder"}};
    for (const Case& c : cases) {
        // A new capture for each file, so a message logged for an earlier one cannot count for
        // this one.
        rw::LogCapture log;
        EXPECT_FALSE(CityBuilder::ReadLayout(c.file)) << c.file;
        EXPECT_TRUE(log.Contains(c.message, rw::LogLevel::Error)) << c.file;
    }
    // The asset root is shared by the whole process and has to point back before the folder goes.
    // The loop uses only EXPECT, so a failing case still reaches this cleanup.
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    std::filesystem::remove_all(dir);
}

}  // namespace
