/*
 * Checks that the interface warmup hands over a draw command and a sprite for each image that a
 * screen will need, and leaves nothing of it in the scene. An entry gives a template, a function
 * that finds the parent, a scale, rows to put into lists, and alternative sprites for named nodes.
 * StageNext deals with one entry per call and passes its images to a callback. It returns false
 * both when all is done and when the remaining entry still waits for its parent, and Done tells
 * the two apart. The fixture writes its own small templates and sprite sheet, so the expected
 * sizes follow from them alone.
 */
#include "engine/ui/InterfaceWarmup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"

namespace {

using engine::InterfaceWarmup;
using engine::Node;

// Plain values copied out of a draw command, so they can be checked after the staged nodes have
// been destroyed.
struct Handed {
    std::string sprite;
    float width = 0;
    float height = 0;
    // Window pixels across, as the painter would draw it.
    float pixels = 0;
};

class InterfaceWarmupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. Any folder left by an earlier run
        // that had the same id is cleared first.
        root_ = std::filesystem::temp_directory_path() /
                ("lanehold-warmup-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::AppPaths::Instance().SetResourceRoot(root_);
        engine::Screen::Instance().SetSize(800, 600);
        // The order of the sprites matters: the first test expects a node's alternatives to arrive
        // as panel, dot, ring.
        Write("MultipleSprite/Ui", R"({"sprites": [
            {"name": "panel", "size": [64, 64], "border": [16, 16, 16, 16], "shapes": [{"rect": [0, 0, 64, 64]}]},
            {"name": "dot", "size": [8, 8], "shapes": [{"circle": [4, 4, 4]}]},
            {"name": "ring", "size": [8, 8], "shapes": [{"circle": [4, 4, 3]}]}]})");
        Write("UI/Screen",
              R"({"name": "Screen", "components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]}],
            "children": [
              {"name": "Panel", "components": [{"type": "Rect", "size": [200, 100]},
                {"type": "Image", "sheet": "MultipleSprite/Ui", "sprite": "panel", "imageType": "sliced"}]},
              {"name": "Stamp", "active": false, "components": [{"type": "Rect", "size": [30, 30]},
                {"type": "Image", "sheet": "MultipleSprite/Ui", "sprite": "dot"}]},
              {"name": "Rows", "components": [{"type": "Rect", "size": [300, 300]}]}]})");
        // Face has an Image without a sprite, so what it hands over comes from the alternatives
        // listed in an entry.
        Write("UI/Row", R"({"name": "Row", "components": [{"type": "Rect", "size": [50, 50]}],
            "children": [{"name": "Face", "components": [{"type": "Rect", "size": [40, 40]}, {"type": "Image"}]}]})");
        Node& canvas = engine::SceneManager::Instance().Current().CreateNode("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas_ = &canvas;
    }
    void TearDown() override {
        // Entries reach the canvas through their lambdas, so the warmup is reset before the scene
        // that owns the canvas.
        InterfaceWarmup::ResetForTests();
        engine::SceneManager::ResetForTests();
        engine::TemplateLoader::ResetForTests();
        engine::SpriteSheetCache::ResetForTests();
        engine::AppPaths::ResetForTests();
        engine::Screen::ResetForTests();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& resPath, const std::string& text) {
        // Resource paths carry no extension, so it is added here: "UI/Row" becomes UI/Row.json
        // below the root.
        auto file = root_ / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Stages one entry and appends its images to out without clearing it, so a vector used for
    // several calls adds up. The result is that of StageNext.
    bool Stage(std::vector<Handed>& out) {
        return InterfaceWarmup::Instance().StageNext(
            [&out](const engine::DrawCommand& command, std::shared_ptr<const engine::Sprite> sprite) {
                EXPECT_EQ(command.sprite, sprite.get());
                EXPECT_EQ(command.space, engine::DrawSpace::Screen);
                // The transform's a is the horizontal scale, so a panel 200 wide under a scale of
                // 2 gives 400 pixels.
                out.push_back({sprite->name, command.rect.width, command.rect.height,
                               command.rect.width * command.transform.a});
            });
    }

    std::filesystem::path root_;
    // Owned by the current scene, so it is no longer valid once TearDown has reset the
    // SceneManager.
    Node* canvas_ = nullptr;
};

// Each image of the screen is handed over as drawn at its place, hidden ones too, the list's row with
// every picture its face may show, and nothing of the copy stays in the scene.
TEST_F(InterfaceWarmupTest, AScreenIsHandedOverAsItWouldStandAndRemovedAgain) {
    Node* canvas = canvas_;
    InterfaceWarmup::Instance().Add({"UI/Screen",
                                     [canvas] { return canvas; },
                                     2.0f,
                                     {{"Rows", "UI/Row", {{"Face", "MultipleSprite/Ui"}}}},
                                     {}});
    std::vector<Handed> handed;
    ASSERT_TRUE(Stage(handed));
    // Five are the panel, the hidden dot, and the row's Face once for each of the three sprites in
    // its sheet. Rows itself has no image.
    ASSERT_EQ(handed.size(), 5u);
    EXPECT_EQ(handed[0].sprite, "panel");
    EXPECT_FLOAT_EQ(handed[0].width, 200.0f);
    EXPECT_FLOAT_EQ(handed[0].height, 100.0f);
    EXPECT_FLOAT_EQ(handed[0].pixels, 400.0f) << "the entry's scale";
    EXPECT_EQ(handed[1].sprite, "dot") << "a hidden stamp is shown later";
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_FLOAT_EQ(handed[i].width, 40.0f);
        EXPECT_FLOAT_EQ(handed[i].pixels, 80.0f);
    }
    EXPECT_EQ(handed[2].sprite, "panel");
    EXPECT_EQ(handed[3].sprite, "dot");
    EXPECT_EQ(handed[4].sprite, "ring");
    // Destroyed children may still be attached at this point, so each one is asked for its state
    // instead of expecting an empty list.
    for (std::size_t i = 0; i < canvas->ChildCount(); ++i) EXPECT_TRUE(canvas->Child(i)->IsDestroyed());

    // Done until the window changes: then every entry is staged again.
    std::vector<Handed> more;
    // Nothing is appended by this call, so the vector counts only what is staged after Restart.
    EXPECT_FALSE(Stage(more));
    EXPECT_TRUE(InterfaceWarmup::Instance().Done());
    InterfaceWarmup::Instance().Restart();
    EXPECT_TRUE(Stage(more));
    EXPECT_EQ(more.size(), handed.size());
}

// Alternates may name the sprites of the sheet the code chooses from.
TEST_F(InterfaceWarmupTest, AlternatesCanBeLimitedToNamedSprites) {
    Node* canvas = canvas_;
    // Here the alternatives belong to the entry's own template, not to a row put into a list. The
    // sheet has no sprite called "none"; that name is skipped and only ring is handed over.
    InterfaceWarmup::Instance().Add(
        {"UI/Row", [canvas] { return canvas; }, 1.0f, {}, {{"Face", "MultipleSprite/Ui", {"ring", "none"}}}});
    std::vector<Handed> handed;
    ASSERT_TRUE(Stage(handed));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].sprite, "ring");
}

// A template that cannot be made is passed over; an entry whose parent is not made yet waits for it.
TEST_F(InterfaceWarmupTest, AMissingTemplateIsPassedOverAndAMissingParentWaitedFor) {
    Node* canvas = canvas_;
    Node* parent = nullptr;
    InterfaceWarmup& warmup = InterfaceWarmup::Instance();
    warmup.Add({"UI/Missing", [canvas] { return canvas; }, 1.0f, {}, {}});
    // The pointer is captured by reference, so the assignment further down is seen the next time
    // the warmup asks for the parent.
    warmup.Add({"UI/Screen", [&parent] { return parent; }, 1.0f, {}, {}});
    std::vector<Handed> handed;
    // Passing over the missing template counts as a dealt-with entry, so the call returns true
    // although no image was handed over.
    EXPECT_TRUE(Stage(handed));
    EXPECT_TRUE(handed.empty());
    // The parent is still null, so the entry stays in the queue and the warmup is not done.
    EXPECT_FALSE(Stage(handed));
    EXPECT_FALSE(warmup.Done());
    parent = canvas;
    EXPECT_TRUE(Stage(handed));
    // Only panel and dot are handed over, because this entry names no row template to fill Rows
    // with.
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_TRUE(warmup.Done());
}

}  // namespace
