/*
 * Runs JSON templates from disk through loading and instantiation and checks the node trees or the
 * error texts that result. Each test writes its files with `Write` into a directory of its own,
 * which `SetUp` makes the resource root; `Make` then builds a tree in the current scene, while
 * `ErrorOf` only loads and expects a failure. Loading parses and checks the template and caches
 * it, and instantiation builds nodes from that result. Loader, sheet cache, sorting layers and
 * paths are process-wide, so they are reset after each test.
 */
#include "engine/ui/TemplateLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateError.h"
#include "engine/ui/Text.h"

namespace {

using engine::Node;
using engine::TemplateError;
using engine::TemplateLoader;

class TemplateLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's files.
        root = std::filesystem::temp_directory_path() /
               ("lanehold-templates-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was aborted may have left a directory of the same name, and its files would
        // be found by this test.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::AppPaths::Instance().SetResourceRoot(root);
        // The order of this list sets the layer indices: "Unit" is second, so its index is 1. A
        // template that names a layer outside the list fails to load.
        Write("Settings/SortingLayers", R"({"layers": ["Default", "Unit"]})");
        // Two sprites are enough for the tests: "panel" has borders for slicing, and "dot" is 8 x
        // 8, which is the size a native-size image must take.
        Write("MultipleSprite/Ui", R"({"sprites": [
            {"name": "panel", "size": [64, 64], "border": [16, 16, 16, 16], "shapes": [{"rect": [0, 0, 64, 64], "radius": 12}]},
            {"name": "dot", "size": [8, 8], "shapes": [{"circle": [4, 4, 4]}]}]})");
    }
    void TearDown() override {
        // The scene goes first, while the loader and caches its nodes were built from still exist.
        // The directory goes last, after everything that reads from it has been reset.
        engine::SceneManager::ResetForTests();
        TemplateLoader::ResetForTests();
        engine::SpriteSheetCache::ResetForTests();
        engine::SortingLayers::ResetForTests();
        engine::AppPaths::ResetForTests();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& resPath, const std::string& text) {
        // Resource paths carry no extension; the loader finds the same file by adding ".json"
        // below the resource root.
        auto file = root / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load can follow.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string ErrorOf(const std::string& resPath) {
        try {
            // Nothing is instantiated here, so a message returned from this helper proves that the
            // mistake is found at load time, before a node exists.
            TemplateLoader::Instance().Load(resPath);
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.Path(), resPath);
            // The file is named too, also for problems found inside a prefab.
            EXPECT_EQ(e.FilePath(), root / (resPath + ".json"));
            // The text is copied into the returned string, since the exception ends with this
            // block.
            return e.what();
        }
        // Reached when the load succeeds. The test is marked as failed but goes on, and the empty
        // text then fails the caller's search as well.
        ADD_FAILURE() << "no error for " << resPath;
        return {};
    }
    Node& Make(const std::string& resPath) {
        return TemplateLoader::Instance().Instantiate(resPath, engine::SceneManager::Instance().Current());
    }

    std::filesystem::path root;
};

TEST_F(TemplateLoaderTest, EveryEngineComponentKind) {
    Write("UI/Sample", R"({
      "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasScaler", "match": 0.8}],
      "children": [
        {"name": "Panel", "tag": "Panel", "layer": 5,
         "components": [{"type": "Rect", "anchor": "stretch", "size": [-40, -40]},
                        {"type": "Image", "sheet": "MultipleSprite/Ui", "sprite": "panel", "imageType": "sliced",
                         "color": "#FFEECC"}],
         "children": [
           {"name": "BtnOk", "components": [
              {"type": "Rect", "anchor": "bottom", "pivot": [0.5, 0], "size": [160, 56], "position": [0, 20]},
              {"type": "Image", "color": [0.2, 0.6, 0.2, 1]},
              {"type": "Button", "handler": "TouchOkButton"}],
            "children": [{"name": "Label", "components": [
              {"type": "Rect", "anchor": "stretch", "size": [0, 0]},
              {"type": "Text", "text": "<color=#FFD700>OK</color>!", "fontSize": 30, "alignment": "middleCenter",
               "color": "#FFFFFF", "bold": true}]}]},
           {"name": "Dial", "active": false, "components": [
              {"type": "Image", "sheet": "MultipleSprite/Ui", "sprite": "dot", "imageType": "filled",
               "fillMethod": "radial360", "fillAmount": 0.25, "fillOrigin": 2, "fillClockwise": false,
               "preserveAspect": true, "raycastTarget": false, "nativeSize": true}]}]},
        {"name": "Unit", "position": [2.7, 2.7], "rotation": [0, 180, 0], "scale": 1.5,
         "components": [{"type": "SortingGroup", "sortingLayer": "Unit", "order": 2}],
         "children": [{"name": "Body", "components": [
            {"type": "Sprite", "sheet": "MultipleSprite/Ui", "sprite": "dot", "color": "#FF0000", "size": [1, 2],
             "flipX": true, "sortingLayer": "Unit", "order": 4, "drawMode": "tiled"}]}]}]})");
    // The root has no "name" in the file, so it takes the last part of the resource path,
    // "Sample".
    Node& node = Make("UI/Sample");
    EXPECT_EQ(node.Name(), "Sample");
    auto* canvas = node.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_FLOAT_EQ(node.GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), 0.8f);

    Node* panel = node.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Tag(), "Panel");
    EXPECT_EQ(panel->Layer(), 5);
    // The canvas is 1024 x 640; stretched anchors with a size of (-40, -40) leave 984 x 600.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->Size(), engine::Vec2(984, 600));
    auto* panelImage = panel->GetComponent<engine::Image>();
    EXPECT_EQ(panelImage->GetType(), engine::Image::Type::Sliced);
    EXPECT_EQ(panelImage->GetSprite()->name, "panel");
    // Six hex digits give an opaque colour, the same as one made from three bytes.
    EXPECT_EQ(panelImage->GetColor(), engine::Color::FromBytes(0xFF, 0xEE, 0xCC));

    Node* ok = node.Find("Panel/BtnOk");
    auto* button = ok->GetComponent<engine::Button>();
    EXPECT_EQ(button->HandlerName(), "TouchOkButton");
    EXPECT_TRUE(button->Interactable());
    // The bottom edge of the 600 high panel is at -300, and the position adds 20. The pivot is on
    // the button's lower edge, so this is also where the button begins.
    EXPECT_EQ(ok->LocalPosition(), engine::Vec3(0, -280, 0));
    auto* label = node.Find("Panel/BtnOk/Label")->GetComponent<engine::Text>();
    // The markup splits the text in two: "OK" with its own colour and "!" without one. The check
    // is fatal because the lines below index into the runs.
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_EQ(label->Runs()[0].text, "OK");
    EXPECT_TRUE(label->Runs()[0].hasColor);
    EXPECT_EQ(label->FontSize(), 30);
    EXPECT_TRUE(label->Bold());
    // Neither key is in the template, so these two lines pin the defaults for text.
    EXPECT_FALSE(label->BestFit());
    EXPECT_FALSE(label->RaycastTarget());

    Node* dial = node.Find("Panel/Dial");
    // An inactive node is still built with all its components and can still be found by path.
    EXPECT_FALSE(dial->ActiveSelf());
    auto* fill = dial->GetComponent<engine::Image>();
    EXPECT_EQ(fill->GetType(), engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    EXPECT_EQ(fill->FillOrigin(), 2);
    EXPECT_FALSE(fill->FillClockwise());
    EXPECT_TRUE(fill->PreserveAspect());
    EXPECT_FALSE(fill->RaycastTarget());
    // This node has no "Rect" entry, so the image must come with a rect transform of its own, and
    // "nativeSize" takes the size from the 8 x 8 sprite.
    EXPECT_EQ(dial->GetComponent<engine::RectTransform>()->Size(), engine::Vec2(8, 8));

    Node* unit = node.Find("Unit");
    // A position with two numbers leaves the depth at 0.
    EXPECT_EQ(unit->LocalPosition(), engine::Vec3(2.7f, 2.7f, 0));
    // A single number for "scale" applies to all three axes.
    EXPECT_EQ(unit->LocalScale(), engine::Vec3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(unit->LocalEulerAngles(), engine::Vec3(0, 180, 0));
    EXPECT_EQ(unit->GetComponent<engine::SortingGroup>()->SortingOrder(), 2);
    auto* body = node.Find("Unit/Body")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(body->SortingLayerName(), "Unit");
    EXPECT_EQ(body->SortingLayerIndex(), 1);
    EXPECT_EQ(body->SortingOrder(), 4);
    EXPECT_EQ(body->Size(), engine::Vec2(1, 2));
    EXPECT_TRUE(body->FlipX());
    EXPECT_EQ(body->GetDrawMode(), engine::SpriteRenderer::DrawMode::Tiled);

    // Made again from the cache: a separate tree.
    Node& second = Make("UI/Sample");
    EXPECT_NE(&second, &node);
    // Two loads must give the same object, which shows that the second came from the cache. The
    // trees made from it share no nodes.
    EXPECT_EQ(TemplateLoader::Instance().Load("UI/Sample").get(),
              TemplateLoader::Instance().Load("UI/Sample").get());
}

// A component's enable hook may look at its children, so the loader has to attach the whole tree
// before it enables anything.
TEST_F(TemplateLoaderTest, ComponentsSeeTheWholeTreeWhenEnabled) {
    struct Probe : engine::Component {
        // Points to a local of the test body. It is used only in `OnEnable`, which runs inside
        // `Make`, while that local is alive.
        std::size_t* seen;
        explicit Probe(std::size_t* s) : seen(s) {}
        void OnEnable() override { *seen = Owner().ChildCount(); }
    };
    // 99 is neither 0 nor 2, so a hook that never ran can be told from one that ran too early.
    std::size_t seen = 99;
    // Registration has two stages: the outer function reads the component's keys when the template
    // is loaded, and the function it returns adds the component to a node at instantiation. The
    // kind stays known to the loader until the reset in `TearDown`.
    TemplateLoader::RegisterComponent("Probe", [&seen](engine::ComponentReader&) {
        return [&seen](Node& node) { node.AddComponent<Probe>(&seen); };
    });
    Write("Probe", R"({"components": [{"type": "Probe"}], "children": [{"name": "a"}, {"name": "b"}]})");
    Make("Probe");
    EXPECT_EQ(seen, 2u);
}

// Messages lead from the outside in: template, path of node names from the root, component kind,
// key, problem. Code that changes the wording of one part has to keep this order, as the expected
// texts span several parts.
TEST_F(TemplateLoaderTest, ErrorsNameTheTemplateNodeComponentAndKey) {
    struct Case {
        const char* name;
        const char* text;
        // Only a piece of the message, so cases can leave out the leading parts that others
        // already cover.
        const char* expected;
    };
    // Some rules show only in these texts: a child without a name appears as "?", a component
    // without a type is named by its index, and a key nobody reads is an error, so a misspelt key
    // cannot go unnoticed.
    const Case cases[] = {
        {"BadValue",
         R"({"name": "Root", "children": [{"name": "BtnOk", "children": [{"name": "Label",
             "components": [{"type": "Text", "fontSize": "big"}]}]}]})",
         "Bad/BadValue: node \"Root/BtnOk/Label\": component \"Text\": key \"fontSize\": expected a whole "
         "number"},
        {"UnknownKind", R"({"name": "Root", "components": [{"type": "Collider"}]})",
         "node \"Root\": component \"Collider\": unknown component kind"},
        {"MissingType", R"({"name": "Root", "components": [{"size": [1, 1]}]})",
         "node \"Root\": key \"components[0]\": needs a \"type\""},
        {"MissingRequired", R"({"name": "Root", "components": [{"type": "Sprite", "sprite": "dot"}]})",
         "component \"Sprite\": key \"sheet\": required"},
        {"UnknownKey", R"({"name": "Root", "components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "component \"Image\": key \"colour\": unknown key"},
        {"UnknownNodeKey", R"({"name": "Root", "positon": [0, 0]})",
         "node \"Root\": key \"positon\": unknown key"},
        {"NamelessChild", R"({"name": "Root", "children": [{"active": true}]})",
         "node \"Root/?\": key \"name\": required"},
        {"NoSuchSprite",
         R"({"name": "Root", "components": [{"type": "Image", "sheet": "MultipleSprite/Ui", "sprite": "star"}]})",
         "key \"sprite\": sheet \"MultipleSprite/Ui\" has no sprite \"star\""},
        {"NoSuchSheet",
         R"({"name": "Root", "components": [{"type": "Image", "sheet": "Nope", "sprite": "star"}]})",
         "key \"sheet\": the sheet cannot be used"},
        {"NoSuchLayer",
         R"({"name": "Root", "components": [{"type": "SortingGroup", "sortingLayer": "Sky"}]})",
         "key \"sortingLayer\": no sorting layer \"Sky\""},
        {"BadAnchor", R"({"name": "Root", "components": [{"type": "Rect", "anchor": "middle"}]})",
         "key \"anchor\": expected one of"},
        {"BadChoice", R"({"name": "Root", "components": [{"type": "Text", "alignment": "centre"}]})",
         "key \"alignment\": expected one of \"upperLeft\""},
        {"FillRange", R"({"name": "Root", "components": [{"type": "Image", "fillAmount": 1.5}]})",
         "key \"fillAmount\": expected a number from 0 to 1"},
        {"MissingPrefab", R"({"name": "Root", "children": [{"name": "Btn", "prefab": "UI/Nothing"}]})",
         "node \"Root/Btn\": key \"prefab\": cannot load \"UI/Nothing\""},
        {"NotAnObject", R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so each case loads a path of its own and cannot
        // meet a cached result.
        Write(std::string("Bad/") + c.name, c.text);
        std::string message = ErrorOf(std::string("Bad/") + c.name);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(TemplateLoaderTest, MalformedJsonNamesFileLineAndColumn) {
    // The line break inside the text puts the stray brace on the second line, which the message
    // must report.
    Write("Bad/Json", "{\"name\": \"Root\",\n \"children\": [}");
    std::string message = ErrorOf("Bad/Json");
    EXPECT_NE(message.find("Json.json"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
}

// An override is merged into the prefab: components by type, children by name, and within a
// component key by key. What has no match in the prefab is added.
TEST_F(TemplateLoaderTest, PrefabsAreReusedWithOverrides) {
    Write("UI/Common/Button", R"({"name": "Button",
        "components": [{"type": "Rect", "size": [160, 56]}, {"type": "Image", "color": "#C89B3C"},
                       {"type": "Button", "handler": "Press"}],
        "children": [{"name": "Label", "components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]},
                                                      {"type": "Text", "text": "Button", "fontSize": 28}]}]})");
    Write("UI/Dialog",
          R"({"name": "Dialog", "components": [{"type": "Rect", "size": [480, 300]}], "children": [
        {"name": "btn_Yes", "prefab": "UI/Common/Button",
         "components": [{"type": "Rect", "position": [-100, -100]}, {"type": "Button", "handler": "TouchYesButton"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Yes"}]},
                      {"name": "Badge", "components": [{"type": "Image"}]}]},
        {"name": "btn_No", "prefab": "UI/Common/Button", "active": false,
         "components": [{"type": "Rect", "position": [100, -100]}]}]})");
    Node& dialog = Make("UI/Dialog");
    Node* yes = dialog.Find("btn_Yes");
    ASSERT_NE(yes, nullptr);
    // The size comes from the prefab and the position from the dialog, although both belong to the
    // same "Rect" component.
    EXPECT_EQ(yes->GetComponent<engine::RectTransform>()->Size(), engine::Vec2(160, 56));
    EXPECT_EQ(yes->LocalPosition(), engine::Vec3(-100, -100, 0));
    EXPECT_EQ(yes->GetComponent<engine::Button>()->HandlerName(), "TouchYesButton");
    EXPECT_EQ(yes->GetComponent<engine::Image>()->GetColor(), engine::Color::FromBytes(0xC8, 0x9B, 0x3C));
    EXPECT_EQ(dialog.Find("btn_Yes/Label")->GetComponent<engine::Text>()->GetText(), "Yes");
    // Only the text was overridden, so the font size of 28 must survive the merge.
    EXPECT_EQ(dialog.Find("btn_Yes/Label")->GetComponent<engine::Text>()->FontSize(), 28);
    EXPECT_NE(dialog.Find("btn_Yes/Badge"), nullptr);
    // "Label" was merged into the prefab's child and "Badge" was added, which makes two. Three
    // would mean the label had been appended a second time.
    EXPECT_EQ(yes->ChildCount(), 2u);

    Node* no = dialog.Find("btn_No");
    EXPECT_FALSE(no->ActiveSelf());
    // Nothing in the dialog touches this button's handler or label, and the overrides for its
    // sibling must not leak into it.
    EXPECT_EQ(no->GetComponent<engine::Button>()->HandlerName(), "Press");
    EXPECT_EQ(dialog.Find("btn_No/Label")->GetComponent<engine::Text>()->GetText(), "Button");
    // The prefab itself is untouched by the overrides.
    Node& plain = Make("UI/Common/Button");
    EXPECT_EQ(plain.Find("Label")->GetComponent<engine::Text>()->GetText(), "Button");
}

TEST_F(TemplateLoaderTest, ErrorsInsidePrefabsAndPrefabLoops) {
    // A font size of 0 is a whole number but out of range, so the prefab cannot be loaded on its
    // own either.
    Write("UI/Common/Broken", R"({"name": "Broken", "children": [{"name": "Label",
        "components": [{"type": "Text", "fontSize": 0}]}]})");
    Write("UI/UsesBroken",
          R"({"name": "Root", "children": [{"name": "Btn", "prefab": "UI/Common/Broken"}]})");
    // The node path uses the name given where the prefab is used, "Btn", and not the prefab's own
    // "Broken". The template in front is the outer one; the prefab is named in brackets after the
    // node.
    EXPECT_NE(
        ErrorOf("UI/UsesBroken")
            .find("UI/UsesBroken: node \"Root/Btn/Label\" (prefab UI/Common/Broken): component \"Text\": key "
                  "\"fontSize\""),
        std::string::npos)
        << ErrorOf("UI/UsesBroken");

    // Loading A needs B, and B needs A again, so the loader has to know which templates are still
    // being loaded. Without that the two would load each other until the stack ran out.
    Write("UI/LoopA", R"({"name": "A", "children": [{"name": "b", "prefab": "UI/LoopB"}]})");
    Write("UI/LoopB", R"({"name": "B", "children": [{"name": "a", "prefab": "UI/LoopA"}]})");
    EXPECT_NE(ErrorOf("UI/LoopA").find("\"UI/LoopA\" includes itself"), std::string::npos)
        << ErrorOf("UI/LoopA");
}

TEST_F(TemplateLoaderTest, RegisteredKindsAndTheCache) {
    // The file is written once and does not change; only the set of registered kinds differs
    // between the two loads.
    Write("Custom", R"({"components": [{"type": "Marker", "value": 7}]})");
    EXPECT_NE(ErrorOf("Custom").find("unknown component kind"), std::string::npos);

    struct Marker : engine::Component {
        int value = 0;
    };
    // The value is read once at load time and captured by copy, so later instances need neither
    // the reader nor the JSON. The 0 is what a template without the key would get; reading 7 back
    // shows the key was used.
    TemplateLoader::RegisterComponent("Marker", [](engine::ComponentReader& r) {
        int value = r.ReadInt("value", 0);
        return [value](Node& node) { node.AddComponent<Marker>().value = value; };
    });
    EXPECT_TRUE(TemplateLoader::Instance().HasComponentKind("Marker"));
    // A failed load was not cached, so the same path loads once the kind exists.
    EXPECT_EQ(Make("Custom").GetComponent<Marker>()->value, 7);

    // The node made above is still in the scene at this point, so live nodes must not depend on
    // the loader. The reset drops added kinds and keeps the built-in ones.
    TemplateLoader::ResetForTests();
    EXPECT_FALSE(TemplateLoader::Instance().HasComponentKind("Marker"));
    EXPECT_TRUE(TemplateLoader::Instance().HasComponentKind("Text"));
}

}  // namespace
