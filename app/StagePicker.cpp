/*
 * Builds the developer's menu scene, where a world, a stage and a difficulty are picked and a
 * battle is started. The picks live in the picker's `choice`, not in the buttons: a click writes
 * one field, and the panel component reads the fields back every frame to colour the options. The
 * Start button and the Space key both end in the same Start() call. The builder and the click
 * handlers keep a pointer to the picker, so it must outlive the scene and its registration.
 */
#include "app/StagePicker.h"

#include <string>
#include <vector>

#include "data/DefineClass.h"
#include "engine/backend/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr const char* kUiSheet = "MultipleSprite/UiCommon";
constexpr Color kChosen = Color::FromBytes(255, 190, 90);
constexpr Color kPlain = Color::FromBytes(120, 110, 100);
constexpr Color kInk = Color::FromBytes(50, 30, 12);

// Positions are offsets from the anchor point with y going up, so items anchored to the board's
// top edge use negative y values.
engine::RectTransform& Place(Node& node, Vec2 anchor, Vec2 size, Vec2 position) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

engine::Text& Label(Node& parent, const std::string& name, const std::string& text, int size, Color color) {
    Node& node = parent.CreateChild(name);
    auto& label = node.AddComponent<engine::Text>();
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(true);
    label.SetText(text);
    // The text must not catch the pointer, because the labels lie over buttons and would otherwise
    // take the clicks meant for them.
    label.SetRaycastTarget(false);
    return label;
}

// Colours the chosen buttons every frame; Space starts.
class PickerPanel : public engine::Component {
  public:
    // One selectable button. The image belongs to its node and is only borrowed here; LateUpdate
    // uses it without a null check, so an entry must be added with a real image.
    struct Option {
        engine::Image* image = nullptr;
        int group = 0;  // 0 world, 1 stage, 2 difficulty
        int value = 0;
    };
    // Has to be set as soon as the component is added, since both updates use it unchecked.
    StagePicker* picker = nullptr;
    std::vector<Option> options;

  protected:
    void Update() override {
        const engine::Input& input = engine::Input::Instance();
        if (input.GetKeyDown(' ')) picker->Start();
    }
    void LateUpdate() override {
        // Colouring from the current choice, not in the click handlers, means the previously
        // chosen button turns plain by itself. With stage 3 chosen, the option of group 1 with
        // value 3 is highlighted and the rest of that group is plain.
        const StagePicker::Choice& c = picker->choice;
        for (const Option& option : options) {
            // Any group other than 0 or 1 is compared with the difficulty, so a fourth kind of row
            // would need its own case here and in the click handler.
            const int current = option.group == 0   ? c.world
                                : option.group == 1 ? c.stage
                                                    : EnumToInt(c.difficulty);
            option.image->SetColor(current == option.value ? kChosen : kPlain);
        }
    }
};

}  // namespace

void StagePicker::RegisterBuilder() {
    // The builder creates the nodes anew whenever the scene is built but leaves `choice` as it is,
    // so the last picks are still highlighted on return.
    engine::SceneManager::Instance().RegisterBuilder(kSceneName, [this](engine::Scene& scene) {
        auto& cache = engine::SpriteSheetCache::Instance();
        Node& cameraNode = scene.CreateNode("Main Camera");
        cameraNode.SetTag(engine::Camera::kMainCameraTag);
        cameraNode.AddComponent<engine::Camera>().SetBackgroundColor(Color::FromBytes(38, 52, 74));

        Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.AddComponent<engine::Canvas>();
        canvasNode.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.5f);
        auto& panel = canvasNode.AddComponent<PickerPanel>();
        panel.picker = this;

        Node& board = canvasNode.CreateChild("Board");
        Place(board, {0.5f, 0.5f}, {900, 560}, {0, 0});
        auto& boardImage = board.AddComponent<engine::Image>();
        boardImage.SetSprite(cache.FindSprite(kUiSheet, "PanelParchment"));
        boardImage.SetType(engine::Image::Type::Sliced);
        Place(Label(board, "Title", "Lanehold - developer battle", 34, kInk).Owner(), {0.5f, 1}, {800, 50},
              {0, -44});

        // Adds a title and one button per item, and registers each button with the panel. The
        // items pair the shown text with the number that a click stores.
        auto addRow = [&](const std::string& title, float y, int group,
                          const std::vector<std::pair<std::string, int>>& items, float width) {
            Place(Label(board, title, title, 24, kInk).Owner(), {0, 1}, {160, 44}, {100, y});
            for (std::size_t i = 0; i < items.size(); ++i) {
                Node& node = board.CreateChild(title + "_" + items[i].first);
                // The x is a button's centre. With a width of 88 the first is at 200 + 44 = 244
                // and the next at 340, which leaves a gap of 8 between them.
                Place(node, {0, 1}, {width, 48}, {200 + width / 2 + static_cast<float>(i) * (width + 8), y});
                auto& image = node.AddComponent<engine::Image>();
                image.SetSprite(cache.FindSprite(kUiSheet, "ButtonWood"));
                image.SetType(engine::Image::Type::Sliced);
                auto& rect = Label(node, "Label", items[i].first, 22, Color::FromBytes(255, 240, 210))
                                 .Owner()
                                 .AddComponent<engine::RectTransform>();
                rect.StretchToParent();
                // Copied out because the handler outlives the item list, which is gone once the
                // builder returns.
                const int value = items[i].second;
                auto& button = node.AddComponent<engine::Button>();
                button.SetHandlerName("OnBtnPick");
                // Captures the group and value by copy for the same reason; a capture by reference
                // would read dead locals at the click.
                button.SetHandler([this, group, value](engine::Button&, int type) {
                    if (type != engine::Button::kClick) return;
                    if (group == 0) choice.world = value;
                    if (group == 1) choice.stage = value;
                    // Reverses the EnumToInt used when the difficulty row was filled, so the cast
                    // yields one of the listed difficulties.
                    if (group == 2) choice.difficulty = static_cast<eDungeonType>(value);
                });
                panel.options.push_back({&image, group, value});
            }
        };
        std::vector<std::pair<std::string, int>> worlds;
        for (int w = 1; w <= kWorldCount; ++w) worlds.push_back({std::to_string(w), w});
        // Endless is just one more world number, so it is stored and highlighted like the numbered
        // worlds.
        worlds.push_back({"Endless", DefineClass::ENDLESS_WORLD_NUM});
        addRow("World", -140, 0, worlds, 88);
        std::vector<std::pair<std::string, int>> stages;
        // The stage buttons are numbered from 1 and stay the same whichever world is chosen.
        for (int s = 1; s <= kStageCount; ++s) stages.push_back({std::to_string(s), s});
        addRow("Stage", -220, 1, stages, 48);
        std::vector<std::pair<std::string, int>> levels;
        for (eDungeonType d : {eDungeonType::NORMAL, eDungeonType::HARD, eDungeonType::HELL})
            levels.push_back({std::string(EnumName(d)), EnumToInt(d)});
        // The rows are 80 apart and the buttons 48 high, so 32 units stay free between rows.
        addRow("Difficulty", -300, 2, levels, 140);

        Node& start = board.CreateChild("BtnStart");
        Place(start, {0.5f, 0}, {260, 72}, {0, 90});
        auto& startImage = start.AddComponent<engine::Image>();
        startImage.SetSprite(cache.FindSprite(kUiSheet, "ButtonGreen"));
        startImage.SetType(engine::Image::Type::Sliced);
        Label(start, "Label", "Start", 32, Color::FromBytes(255, 255, 255))
            .Owner()
            .AddComponent<engine::RectTransform>()
            .StretchToParent();
        auto& startButton = start.AddComponent<engine::Button>();
        startButton.SetHandlerName("OnBtnStart");
        startButton.SetHandler([this](engine::Button&, int type) {
            if (type == engine::Button::kClick) Start();
        });
        // These keys apply inside a battle; on this screen Space starts one instead of pausing.
        Place(Label(board, "Hint",
                    "Keys in battle: 1-6 summon, Q W skills, R recharge, Space pause, D speed, Esc back", 18,
                    kInk)
                  .Owner(),
              {0.5f, 0}, {860, 30}, {0, 34});
    });
}
