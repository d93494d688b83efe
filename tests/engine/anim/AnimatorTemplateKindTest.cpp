/*
 * Checks that a template's Animator component is built from JSON on disk, using real files in a
 * temporary resource root. The fixture writes an animation controller, each test adds templates
 * that refer to it by resource path, and the loader then reads or instantiates them. One test
 * follows a good template through to a moving part, the other expects load errors. The engine
 * singletons are shared between tests, so they are reset around each one.
 */
#include "engine/anim/AnimatorTemplateKind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/AppPaths.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TemplateError.h"
#include "engine/ui/TemplateLoader.h"
#include "tests/common/TempDir.h"

namespace {

using engine::TemplateLoader;

class AnimatorTemplateKindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppPaths::Instance().SetResourceRoot(dir.Path());
        TemplateLoader::ResetForTests();
        engine::AnimatorTemplateKind::Register();
        Write("Anim/Soldier", R"({"clips": [
            {"state": 0, "length": 1, "loop": true,
             "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, 0], [1, 90]]}]},
            {"state": 1, "length": 0.5}]})");
    }
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        TemplateLoader::ResetForTests();
        engine::AnimatorControllerCache::ResetForTests();
        engine::AppPaths::ResetForTests();
    }
    void Write(const std::string& resPath, const std::string& text) {
        auto file = dir / (resPath + ".json");
        // An output stream doesn't create missing folders, so nested paths such as Battle/Unit
        // need them made first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // As a member it outlives TearDown, so the folder exists until the singletons have been reset.
    lhtest::TempDir dir{"lanehold-anim-template"};
};

TEST_F(AnimatorTemplateKindTest, TemplatesCarryAnimatorsThatShareTheirController) {
    Write("Battle/Unit/Soldier", R"({"name": "Soldier",
        "components": [{"type": "Animator", "controller": "Anim/Soldier", "speed": 2}],
        "children": [{"name": "Body"}]})");
    auto& scene = engine::SceneManager::Instance().Current();
    engine::Node& a = TemplateLoader::Instance().Instantiate("Battle/Unit/Soldier", scene);
    engine::Node& b = TemplateLoader::Instance().Instantiate("Battle/Unit/Soldier", scene);
    auto* animator = a.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Speed(), 2.0f);
    EXPECT_EQ(animator->Controller(), b.GetComponent<engine::Animator>()->Controller());
    // The parts made after the component are found: the tree is complete when it first plays.
    animator->Advance(0.25f);
    // 0.25 s at speed 2 is 0.5 s of clip time, halfway between the keys at 0 and 90 degrees.
    EXPECT_NEAR(a.Find("Body")->LocalEulerAngles().z, 45.0f, 1e-3f);
    animator->SetInteger("state", 1);
    EXPECT_EQ(animator->CurrentState(), 1);
}

TEST_F(AnimatorTemplateKindTest, BadControllerStopsTheTemplatesLoad) {
    Write("Anim/Broken", R"({"clips": [{"state": 0, "length": -1}]})");
    Write("Battle/Unit/Broken", R"({"components": [{"type": "Animator", "controller": "Anim/Broken"}]})");
    Write("Battle/Unit/NoController", R"({"components": [{"type": "Animator"}]})");
    try {
        TemplateLoader::Instance().Load("Battle/Unit/Broken");
        ADD_FAILURE() << "loaded a template with a bad controller";
    } catch (const engine::TemplateError& e) {
        const std::string message = e.what();
        // The bad value sits in the controller's file, yet the error must also name the template
        // that uses it.
        EXPECT_NE(message.find("Battle/Unit/Broken"), std::string::npos) << message;
        EXPECT_NE(message.find("length: must be above 0"), std::string::npos) << message;
    }
    EXPECT_THROW(TemplateLoader::Instance().Load("Battle/Unit/NoController"), engine::TemplateError);
}

}  // namespace
