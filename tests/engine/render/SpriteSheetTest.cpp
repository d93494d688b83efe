/*
 * Checks how sprite sheets written as JSON become sprites, and how faulty ones are refused. A test
 * writes a sheet into a temporary resource root, loads it by a path without the extension, then
 * compares the sprites or the text of the ResourceError thrown. The error tests look for fragments
 * that locate the fault: file, sprite index, sprite name, shape index. The last tests load the
 * same file in full and as outlines, and expect both to agree on everything except the shapes. The
 * resource root is held by the AppPaths singleton, so it has to be set before a load and reset
 * after the test.
 */
#include "engine/render/SpriteSheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"

namespace {

using engine::AppPaths;
using engine::ResourceError;
using engine::SpriteSheet;

// Gives each test its own resource root holding an empty MultipleSprite folder, and points
// AppPaths at it.
class SpriteSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folder.
        root = std::filesystem::temp_directory_path() /
               ("lanehold-sprites-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of this name, since process ids
        // are reused. Old sheets in it could let a load succeed that should fail.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "MultipleSprite");
        AppPaths::Instance().SetResourceRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        // AppPaths outlives the fixture, so without the reset later tests would still look in the
        // deleted folder.
        AppPaths::ResetForTests();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller loads it. Binary mode keeps the line breaks inside the raw strings
    // unchanged on every platform.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "MultipleSprite" / (name + ".json"), std::ios::binary) << text;
    }
    // The message of the ResourceError that loading `name` throws.
    std::string ErrorOf(const std::string& name) {
        // Only ResourceError is caught; another exception type leaves the helper and fails the
        // test through gtest.
        try {
            SpriteSheet::Load("MultipleSprite/" + name);
        } catch (const ResourceError& e) {
            // The error's path is the one the caller passed, without ".json"; the message is where
            // the file name with its extension appears.
            EXPECT_EQ(e.Path(), "MultipleSprite/" + name);
            return e.what();
        }
        // ASSERT and FAIL macros need a void function, so a load that wrongly succeeds is recorded
        // as a non-fatal failure and the caller carries on with an empty message.
        ADD_FAILURE() << "no ResourceError for " << name;
        return {};
    }

    std::filesystem::path root;
};

TEST_F(SpriteSheetTest, LoadsSpritesInFileOrder) {
    Write("Bg", R"({"sprites": [
        {"name": "far", "size": [20, 6.4], "pivot": [0, 0], "shapes": [{"rect": [0, 0, 20, 6.4]}]},
        {"name": "ground", "size": [20, 2]}]})");
    SpriteSheet sheet = SpriteSheet::Load("MultipleSprite/Bg");
    // Fatal, because the lines below index the list.
    ASSERT_EQ(sheet.Count(), 2u);
    EXPECT_EQ(sheet.Path(), "MultipleSprite/Bg");
    EXPECT_EQ(sheet.Sprites()[0]->name, "far");
    EXPECT_FLOAT_EQ(sheet.Sprites()[0]->size.y, 6.4f);
    EXPECT_FLOAT_EQ(sheet.Sprites()[0]->pivot.x, 0.0f);
    EXPECT_EQ(sheet.Sprites()[0]->shapes.size(), 1u);
    auto ground = sheet.Find("ground");
    ASSERT_NE(ground, nullptr);
    // "ground" leaves out its pivot, which then defaults to the middle, 0.5.
    EXPECT_FLOAT_EQ(ground->pivot.x, 0.5f);
    EXPECT_TRUE(ground->shapes.empty());
    EXPECT_EQ(sheet.Find("sky"), nullptr);
}

TEST_F(SpriteSheetTest, BadEntriesNameFileAndIndex) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Each expected text is a fragment of the message. "BadSize" has too few numbers while
    // "NegSize" has two with one negative, so count and sign are tested apart. In "Twice" the
    // sprite "b" stands between the two named "a", so the message must name entry 0, the first
    // holder of the name, and not just the entry before.
    const Case cases[] = {
        {"NoList", R"({"sprite": []})", "\"sprites\" array"},
        {"NotObject", R"({"sprites": [{"name": "a", "size": [1, 1]}, 3]})", "sprites[1]: not an object"},
        {"NoName", R"({"sprites": [{"size": [1, 1]}]})", "sprites[0]: \"name\""},
        {"BadSize", R"({"sprites": [{"name": "a", "size": [1]}]})", "sprites[0]: 'a': \"size\""},
        {"NegSize", R"({"sprites": [{"name": "a", "size": [1, -2]}]})", "sprites[0]: 'a': \"size\""},
        {"BadPivot", R"({"sprites": [{"name": "a", "size": [1, 1], "pivot": ["x", 0]}]})", "'a': \"pivot\""},
        {"BadShapes", R"({"sprites": [{"name": "a", "size": [1, 1], "shapes": {}}]})", "'a': \"shapes\""},
        {"Twice", R"({"sprites": [{"name": "a", "size": [1, 1]}, {"name": "b", "size": [1, 1]},
                                  {"name": "a", "size": [2, 2]}]})",
         "sprites[2]: 'a' repeats the name of sprites[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        std::string message = ErrorOf(c.name);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(std::string(c.name) + ".json"), std::string::npos) << message;
    }
}

TEST_F(SpriteSheetTest, ShapesAreParsedIntoGeometryAndPaint) {
    Write("Ui", R"({"palette": {"gold": "#E0B040"},
        "sprites": [{"name": "panel", "size": [100, 60], "border": [12, 12, 12, 12], "shapes": [
            {"rect": [0, 0, 100, 60], "radius": 80,
             "fill": {"linear": [0, 60, 0, 0], "stops": [[0, "#FFFFFF"], [1, "@gold"]]},
             "stroke": "#40200080", "strokeWidth": 3},
            {"circle": [50, 30, 5], "fill": {"radial": [50, 30, 5], "stops": [[0, "#FF0000"], [1, "#FF000000"]]}},
            {"ellipse": [50, 30, 8, 4], "opacity": 0.5},
            {"polygon": [[0, 0], [10, 0], [5, 8]], "fill": "none", "stroke": "@gold"},
            {"line": [[0, 0], [100, 0]], "stroke": "#000000", "strokeWidth": 2}]}]})");
    SpriteSheet sheet = SpriteSheet::Load("MultipleSprite/Ui");
    const engine::Sprite& panel = *sheet.Find("panel");
    EXPECT_FLOAT_EQ(panel.border.left, 12.0f);
    ASSERT_EQ(panel.shapes.size(), 5u);

    const engine::VectorShape& rect = panel.shapes[0];
    EXPECT_EQ(rect.kind, engine::ShapeKind::Rect);
    EXPECT_EQ(rect.size, engine::Vec2(100, 60));
    // A corner radius past half the short side is held there, as a pill.
    EXPECT_FLOAT_EQ(rect.cornerRadius, 30.0f);
    EXPECT_EQ(rect.fill.kind, engine::PaintKind::Linear);
    ASSERT_EQ(rect.fill.stops.size(), 2u);
    // "@gold" is looked up in the sheet's palette, giving #E0B040.
    EXPECT_EQ(rect.fill.stops[1].color, engine::Color::FromBytes(0xE0, 0xB0, 0x40));
    EXPECT_EQ(rect.stroke.kind, engine::PaintKind::Solid);
    // With eight hex digits the last pair is the alpha: #40200080 has alpha 0x80.
    EXPECT_EQ(rect.stroke.color, engine::Color::FromBytes(0x40, 0x20, 0x00, 0x80));
    EXPECT_FLOAT_EQ(rect.strokeWidth, 3.0f);

    // A circle has no kind of its own: it is stored as an ellipse with equal radii, here 5 and 5.
    EXPECT_EQ(panel.shapes[1].kind, engine::ShapeKind::Ellipse);
    EXPECT_EQ(panel.shapes[1].radii, engine::Vec2(5, 5));
    EXPECT_EQ(panel.shapes[1].fill.kind, engine::PaintKind::Radial);
    EXPECT_FLOAT_EQ(panel.shapes[1].fill.radius, 5.0f);
    // A shape with neither fill nor stroke is a white silhouette for the renderer's tint.
    EXPECT_EQ(panel.shapes[2].fill.kind, engine::PaintKind::Solid);
    EXPECT_EQ(panel.shapes[2].fill.color, engine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(panel.shapes[2].opacity, 0.5f);
    // An explicit "none" stays invisible; the polygon's stroke keeps it from becoming a white
    // silhouette.
    EXPECT_FALSE(panel.shapes[3].fill.Visible());
    EXPECT_EQ(panel.shapes[3].points.size(), 3u);
    // The polygon gives a stroke but no width, so the width defaults to 1.
    EXPECT_FLOAT_EQ(panel.shapes[3].strokeWidth, 1.0f);
    EXPECT_EQ(panel.shapes[4].kind, engine::ShapeKind::Polyline);
}

TEST_F(SpriteSheetTest, BadShapesNameSpriteAndShape) {
    struct Case {
        const char* name;
        const char* shape;
        const char* expected;
    };
    // Each entry is a single shape with one fault. In "FallingStops" both 0.6 and 0.2 lie between
    // 0 and 1, so it is the falling order that is refused, reported at the second stop.
    const Case cases[] = {
        {"NoGeometry", R"({"fill": "#FFFFFF"})", "shapes[0]: needs one of"},
        {"TwoGeometries", R"({"rect": [0, 0, 1, 1], "circle": [0, 0, 1]})",
         "has both \"rect\" and \"circle\""},
        {"UnknownKey", R"({"rect": [0, 0, 1, 1], "colour": "#FFFFFF"})", "unknown key \"colour\""},
        {"ShortRect", R"({"rect": [0, 0, 1]})", "\"rect\" must be"},
        {"ZeroCircle", R"({"circle": [0, 0, 0]})", "\"circle\" must be"},
        {"TwoPointPolygon", R"({"polygon": [[0, 0], [1, 1]]})", "\"polygon\" must list 3"},
        {"BareLine", R"({"line": [[0, 0], [1, 1]]})", "a \"line\" needs a \"stroke\""},
        {"BadHex", R"({"rect": [0, 0, 1, 1], "fill": "#12345"})", "\"fill\": expected"},
        {"NoPalette", R"({"rect": [0, 0, 1, 1], "fill": "@wood"})", "palette has no colour \"wood\""},
        {"OneStop", R"({"rect": [0, 0, 1, 1], "fill": {"linear": [0, 0, 1, 1], "stops": [[0, "#FFFFFF"]]}})",
         "\"stops\" must list two"},
        {"FallingStops",
         R"({"rect": [0, 0, 1, 1], "fill": {"linear": [0, 0, 1, 1], "stops": [[0.6, "#FFFFFF"], [0.2, "#000000"]]}})",
         "stops[1]: offsets run from 0 to 1"},
        {"Opacity", R"({"rect": [0, 0, 1, 1], "opacity": 2})", "\"opacity\" must be"},
        {"WidthAlone", R"({"rect": [0, 0, 1, 1], "strokeWidth": 2})", "\"strokeWidth\" without"},
        {"RadiusOnCircle", R"({"circle": [0, 0, 1], "radius": 2})", "\"radius\" belongs to \"rect\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faulty shape goes into the second sprite, after a valid one, so the expected prefix
        // has sprite index 1 but shape index 0 and a mix-up of the two would show.
        Write(c.name,
              std::string(R"({"sprites": [{"name": "ok", "size": [1, 1]}, {"name": "bad", "size": [1, 1],
            "shapes": [)") +
                  c.shape + "]}]}");
        std::string message = ErrorOf(c.name);
        EXPECT_NE(message.find("sprites[1]: 'bad': shapes[0]: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(std::string(c.name) + ".json"), std::string::npos) << message;
    }
}

// The first and third border values add up to 12 on a sprite 10 wide. Each would fit alone, so the
// check has to be on their sum.
TEST_F(SpriteSheetTest, BorderMustFitTheSprite) {
    Write("Border", R"({"sprites": [{"name": "a", "size": [10, 10], "border": [6, 0, 6, 0]}]})");
    EXPECT_NE(ErrorOf("Border").find("'a': \"border\""), std::string::npos);
}

// No sheet is written here, yet the failure must arrive as the same exception type as a parse
// error.
TEST_F(SpriteSheetTest, MissingFileIsAResourceError) {
    EXPECT_NE(ErrorOf("Nothing").find("not found"), std::string::npos);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only groups the outline tests under a suite name of their own.
class SpriteSheetOutlineTest : public SpriteSheetTest {};

// Outlines keep everything but the shapes, however the shapes are written: strings holding brackets,
// quotes or the word itself, nested arrays and objects.
TEST_F(SpriteSheetOutlineTest, OutlinesKeepNamesSizesPivotsAndBordersAndDropOnlyTheShapes) {
    // The first name holds an escaped "shapes" key with brackets, the second sprite is itself
    // called "shapes" and has a space before the colon of its key, and the third has no shapes at
    // all. A plain text search for the key would cut in the wrong place.
    Write("Units", R"({"palette": {"gold": "#E0B040"}, "sprites": [
        {"name": "a [\"shapes\": ]", "size": [2, 1], "pivot": [0.25, 0],
         "shapes": [{"polygon": [[0, 0], [1, 0], [1, 1]], "fill": "@gold"}, {"rect": [0, 0, 1, 1],
                     "fill": {"linear": [0, 0, 1, 1], "stops": [[0, "#FFFFFF"], [1, "#000000"]]}}]},
        {"name": "shapes", "size": [3, 3], "border": [1, 1, 1, 1], "shapes" : [ {"circle": [1, 1, 1]} ]},
        {"name": "plain", "size": [1, 2]}]})");
    const SpriteSheet full = SpriteSheet::Load("MultipleSprite/Units");
    const SpriteSheet outlines = SpriteSheet::LoadOutlines("MultipleSprite/Units");
    // The loop indexes both sheets with the same i, so a difference in count has to stop the test
    // here.
    ASSERT_EQ(outlines.Count(), full.Count());
    for (std::size_t i = 0; i < full.Count(); ++i) {
        const engine::Sprite& want = *full.Sprites()[i];
        const engine::Sprite& got = *outlines.Sprites()[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.pivot, want.pivot);
        EXPECT_EQ(got.border.left, want.border.left);
        EXPECT_EQ(got.border.top, want.border.top);
        EXPECT_TRUE(got.shapes.empty());
    }
    // Shows that the file did hold shapes, so the empty lists above come from dropping them.
    EXPECT_EQ(full.Sprites()[0]->shapes.size(), 2u);
    EXPECT_NE(outlines.Find("shapes"), nullptr);
}

TEST_F(SpriteSheetOutlineTest, AFaultySheetIsRefusedAsLoadRefusesIt) {
    // "Cut" ends inside the shapes array, the part outlines leave out, and must still be refused.
    // In "Unclosed" the escaped quote makes the name run on to a "size", so a colon follows where
    // a comma or brace belongs.
    const std::pair<const char*, const char*> cases[] = {
        {"Cut", R"({"sprites": [{"name": "a", "size": [1, 1], "shapes": [{"rect": [0, 0)"},
        {"Unclosed", R"({"sprites": [{"name": "a \"size": [1, 1]}]})"},
        {"NoSize", R"({"sprites": [{"name": "a", "shapes": []}]})"},
        {"Twice", R"({"sprites": [{"name": "a", "size": [1, 1]}, {"name": "a", "size": [1, 1]}]})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        Write(name, text);
        // Stays empty if LoadOutlines does not throw, and then differs from the message Load
        // gives.
        std::string outlineError;
        try {
            SpriteSheet::LoadOutlines(std::string("MultipleSprite/") + name);
        } catch (const ResourceError& e) {
            outlineError = e.what();
        }
        // The whole messages are compared, so any wording or position that differs between the two
        // loaders fails the test.
        EXPECT_EQ(outlineError, ErrorOf(name));
    }
}

}  // namespace
