/*
 * Writes JSON templates with a BoxCollider2D component to a temporary directory, loads them
 * through TemplateLoader and checks the collider or the error that comes out. The directory is
 * made the resource root first, so templates are asked for by resource path without the ".json"
 * ending. The loader, scenes, physics and paths are shared by the whole process, so TearDown
 * resets them for the next test.
 */
#include "engine/physics/BoxCollider2DTemplateKind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TemplateError.h"
#include "engine/ui/TemplateLoader.h"
#include "tests/common/TempDir.h"

namespace {

using engine::TemplateLoader;

class BoxCollider2DTemplateKindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppPaths::Instance().SetResourceRoot(dir.Path());
        TemplateLoader::ResetForTests();
        // Registering comes after the reset, so the reset cannot undo it.
        engine::BoxCollider2DTemplateKind::Register();
    }
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        engine::Physics2D::ResetForTests();
        TemplateLoader::ResetForTests();
        engine::AppPaths::ResetForTests();
    }
    void Write(const std::string& resPath, const std::string& text) {
        auto file = dir / (resPath + ".json");
        // std::ofstream does not create directories, so the folders of a path such as
        // "Battle/Projectile/Arrow" have to exist first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    lhtest::TempDir dir{"lanehold-collider-template"};
};

TEST_F(BoxCollider2DTemplateKindTest, TemplatesCarryColliders) {
    Write("Battle/Projectile/Arrow", R"({"name": "Arrow", "layer": 9,
        "components": [{"type": "BoxCollider2D", "size": [0.6, 0.2], "offset": [0.3, 0], "isTrigger": true,
                        "enabled": false}]})");
    engine::Node& arrow = TemplateLoader::Instance().Instantiate("Battle/Projectile/Arrow",
                                                                 engine::SceneManager::Instance().Current());
    auto* box = arrow.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), (engine::Vec2{0.6f, 0.2f}));
    EXPECT_EQ(box->Offset(), (engine::Vec2{0.3f, 0.0f}));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FALSE(box->Enabled());
    // The box covers x 0 to 0.6 and y -0.1 to 0.1, so this line runs right through it. It misses
    // because the template disabled the collider.
    EXPECT_FALSE(engine::Physics2D::LineCast({0.0f, 0.0f}, {1.0f, 0.0f}));
    box->SetEnabled(true);
    // Bit 9 stands for the template's layer 9, so this hit also shows that the layer reached the
    // node.
    EXPECT_TRUE(engine::Physics2D::LineCast({0.0f, 0.0f}, {1.0f, 0.0f}, 1 << 9));
}

TEST_F(BoxCollider2DTemplateKindTest, BadFieldsStopTheLoad) {
    // A negative size is an error in a template, while the BoxCollider2D constructor turns it into
    // 0.
    Write("Bad/Size", R"({"components": [{"type": "BoxCollider2D", "size": [-1, 1]}]})");
    Write("Bad/Key", R"({"components": [{"type": "BoxCollider2D", "trigger": true}]})");
    for (const char* path : {"Bad/Size", "Bad/Key"}) {
        try {
            TemplateLoader::Instance().Load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const engine::TemplateError& e) {
            EXPECT_EQ(e.Component(), "BoxCollider2D") << e.what();
        }
    }
}

}  // namespace
