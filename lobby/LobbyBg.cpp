/*
 * Builds the lobby's backdrop from two layered cameras and sends the player's party walking across
 * it. Create makes the whole object switched off, and setActive(true) fits the cameras and draws
 * the base and the party from UserMain. DrawUnit collects one walker per unit name, and a control
 * routine sets them off one after another. Each walker then runs its own endless routine until it
 * is stopped. Walkers are kept by name and used again; ResetDrawUnit stops and hides them but does
 * not destroy them.
 */
#include "lobby/LobbyBg.h"

#include <algorithm>

#include "battle/BattleCameraScale.h"
#include "battle/BattleComponents.h"
#include "battle/Unit.h"
#include "data/TextData.h"
#include "engine/anim/Animator.h"
#include "engine/backend/Camera.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TemplateLoader.h"
#include "progress/UserMain.h"

namespace {

constexpr int kWalkState = 2;  // eUnitState WALK
constexpr int kWalkerOrder = 2;
// The base, the props and the walkers are drawn a little under their battle size, so the lobby's view
// holds the base, the path and the party between the two bars on every window shape.
constexpr float kPropScale = 0.8f;
// Not 0.8: at 1024 x 640 the software renderer drops a soldier's torso drawn at that size.
constexpr float kWalkerScale = 0.85f;

// The cameras pick what they draw by layer, so each node of the tree needs it and not just the top
// one. Children added later are not covered.
void SetLayerDeep(engine::Node& node, int layer) {
    node.SetLayer(layer);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) SetLayerDeep(*node.Child(i), layer);
}

// The battle behaviours a unit's battle object carries; a walker keeps only its look and clips.
template <class T>
void DisableAll(engine::Node& node) {
    for (T* component : node.GetComponentsInChildren<T>(true)) component->SetEnabled(false);
}

engine::SpriteRenderer& AddSprite(engine::Node& parent, const char* name, const char* sheet,
                                  const char* sprite, engine::Vec3 position, const char* layer, int order,
                                  float scale = 1.0f) {
    engine::Node& node = parent.CreateChild(name);
    node.SetLocalPosition(position);
    node.SetLocalScale({scale, scale, 1.0f});
    auto& renderer = node.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteSheetCache::Instance().FindSprite(sheet, sprite));
    renderer.SetSortingLayer(layer);
    renderer.SetSortingOrder(order);
    return renderer;
}

}  // namespace

// ---- LobbyUnit ----

void LobbyUnit::Awake() {
    tr = engine::NodeHandle(Owner());
    animator = Owner().GetComponent<engine::Animator>();
}

void LobbyUnit::SetMovePos(engine::Vec3 start, engine::Vec3 end) {
    startPos = start;
    endPos = end;
}

void LobbyUnit::StartMoveUnit() {
    // The old routine is stopped first; two running at once would move the unit twice per frame.
    StopMoveUnit();
    ien_MoveUnit = engine::Scheduler::Instance().Start(Owner().Id(), IE_MoveUnit());
}

// The unit stays where it stopped; ResetDrawUnit is what takes it back to the start.
void LobbyUnit::StopMoveUnit() {
    engine::Scheduler::Instance().Stop(ien_MoveUnit);
    ien_MoveUnit.Clear();
    m_bWalking = false;
}

// Never ends by itself: the inner loop is one crossing, the outer one adds the rest and begins
// again. From x -3 to 6 at speed 1 a crossing takes about 9 seconds, followed by 5 seconds of
// rest.
engine::Routine LobbyUnit::IE_MoveUnit() {
    if (engine::Animator* anim = animator.Get()) {
        // A walker used again may have stopped in mid-clip, so it goes back to the entry state
        // before it is told to walk.
        anim->ResetToEntry();
        anim->SetInteger("state", kWalkState);
    }
    engine::Node& node = Owner();
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    for (;;) {
        m_bWalking = true;
        for (;;) {
            const engine::Vec3 right = node.Right();
            // The step follows the node's own right, scaled by the frame time so that speed does
            // not depend on frame rate. The end test looks at x alone, so right must point towards
            // larger x or the crossing would never finish.
            node.SetLocalPosition(node.LocalPosition() + right * (walkSpeed * clock.DeltaTime()));
            if (node.LocalPosition().x >= endPos.x) {
                // The jump back happens in the frame that reaches the end, without a wait, so the
                // unit rests at the start and not at the far side.
                node.SetLocalPosition(startPos);
                break;
            }
            co_await engine::NextFrame();
        }
        m_bWalking = false;
        float waited = 0.0f;
        while (waited < kWaitSeconds) {
            co_await engine::NextFrame();
            // Time is added after the wait, so the frame that ended the crossing is not counted as
            // rest.
            waited += clock.DeltaTime();
        }
    }
}

// ---- LobbyBg ----

LobbyBg& LobbyBg::Create(engine::Scene& scene) {
    engine::Node& root = scene.CreateNode("LobbyBg");
    // Stays off until setActive(true), so building the scenery shows nothing.
    root.SetActive(false);

    engine::Node& farCam = root.CreateChild("BgFarCamera");
    farCam.SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& far = farCam.AddComponent<engine::Camera>();
    far.SetDepth(-3.0f);
    far.SetCullingMask(1 << kFarLayer);
    far.SetBackgroundColor(engine::Color::FromBytes(120, 170, 210));
    engine::Node& nearCam = root.CreateChild("BgCamera");
    nearCam.SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& near = nearCam.AddComponent<engine::Camera>();
    near.SetDepth(-2.0f);
    near.SetCullingMask(1 << kNearLayer);
    // The near camera has the higher depth and draws second. It clears depth only; clearing colour
    // as well would wipe out the far picture behind it.
    near.SetClearFlags(engine::Camera::ClearFlags::DepthOnly);

    engine::Node& farPicture = AddSprite(root, "BgFar", kSheet, "Far", {}, "Background", 0).Owner();
    SetLayerDeep(farPicture, kFarLayer);

    engine::Node& nearRoot = root.CreateChild("Near");
    AddSprite(nearRoot, "Hills", kSheet, "Hills", {0.0f, -0.35f, 0.0f}, "Background", 1);
    AddSprite(nearRoot, "Ground", kSheet, "Ground", {0.0f, -2.1f, 0.0f}, "Ground", 0);
    AddSprite(nearRoot, "TreeLeft", kSheet, "Tree", {-0.9f, -0.95f, 0.0f}, "Ground", 1, kPropScale);
    AddSprite(nearRoot, "TreeRight", kSheet, "Tree", {4.2f, -0.85f, 0.0f}, "Ground", 1, kPropScale);
    AddSprite(nearRoot, "Fence", kSheet, "Fence", {1.9f, -1.15f, 0.0f}, "Ground", 2, kPropScale);
    AddSprite(nearRoot, "Banner", kSheet, "Banner", {-2.45f, -1.3f, 0.0f}, "Base", 1, kPropScale);
    engine::SpriteRenderer& base = AddSprite(nearRoot, "Base", kBaseSheet, "CastleAlliance_1",
                                             {-3.75f, -0.95f, 0.0f}, "Base", 0, kPropScale);
    // Must follow the last AddSprite under this root, since it reaches only the children that
    // exist by now.
    SetLayerDeep(nearRoot, kNearLayer);

    engine::Node& start = root.CreateChild("MovePosStart");
    // Both marks are children of the root, as the walkers are, so their local positions can be
    // given to a walker unchanged.
    start.SetLocalPosition({-3.0f, -1.72f, 0.0f});
    engine::Node& end = root.CreateChild("MovePosEnd");
    end.SetLocalPosition({6.0f, -1.72f, 0.0f});

    LobbyBg& bg = root.AddComponent<LobbyBg>();
    bg.bgFarCamera = &far;
    bg.bgCamera = &near;
    bg.trBgFar = engine::NodeHandle(farPicture);
    bg.trMovePosStart = engine::NodeHandle(start);
    bg.trMovePosEnd = engine::NodeHandle(end);
    bg.sprBase = &base;
    // Index 0 holds the sprite of level 1, so the names run from CastleAlliance_1 to
    // CastleAlliance_7.
    for (std::size_t k = 0; k < bg.spriteBase.size(); ++k)
        bg.spriteBase[k] = engine::SpriteSheetCache::Instance().FindSprite(
            kBaseSheet, "CastleAlliance_" + std::to_string(k + 1));
    // Both calls work through the references set above and would do nothing before them.
    bg.InitBgFarCamera();
    bg.InitBgCamera();
    return bg;
}

void LobbyBg::Awake() {
    // Walkers are made from battle templates, whose component kinds must be registered first. One
    // kind stands for the whole set, so nothing is registered again after a battle has done it.
    if (!engine::TemplateLoader::Instance().HasComponentKind("UnitMelee")) BattleComponents::Register();
}

void LobbyBg::SetDrawn(bool drawn) {
    if (engine::Camera* camera = bgFarCamera.Get()) camera->SetEnabled(drawn);
    if (engine::Camera* camera = bgCamera.Get()) camera->SetEnabled(drawn);
}

void LobbyBg::InitBgFarCamera() {
    engine::Camera* camera = bgFarCamera.Get();
    engine::Node* far = trBgFar.Get();
    if (!camera || !far) return;
    auto* renderer = far->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    const engine::Vec2 size = renderer->Size();
    // The view is fitted to the picture less half a unit each way, which leaves a margin so that
    // its edges stay out of sight. This comes before the placing below, which reads the camera's
    // new size.
    ScaleCamera::SetCamera(*camera, ScalePolicy::NO_BORDER, (size.x - 0.5f) * 100.0f,
                           (size.y - 0.5f) * 100.0f, 100.0f);
    const engine::Vec3 at = Owner().Position();
    // Lines up the top of the picture with the top of the view and lets the surplus height hang
    // below. With a picture 8 high and an orthographic size of 3, the surplus is 2, so it moves
    // down by 1 and both tops are at 3.
    far->SetPosition({at.x, at.y - (size.y - 2.0f * camera->OrthographicSize()) / 2.0f, 0.0f});
}

void LobbyBg::InitBgCamera() {
    if (engine::Camera* camera = bgCamera.Get())
        ScaleCamera::SetCamera(*camera, ScalePolicy::FIXED_WIDTH, 1024, 640, 100);
}

void LobbyBg::setActive(bool active) {
    if (active) {
        Owner().SetActive(true);
        // The cameras are fitted again on each switch-on, and the base and party are read afresh,
        // so changes made since the last visit show.
        InitBgFarCamera();
        InitBgCamera();
        const UserMain& user = UserMain::Instance();
        DrawBase(user.getBaseLev());
        DrawUnit(user.partyUnitInfoList());
        return;
    }
    // The walkers are stopped and hidden before the root goes off, so the next visit starts with
    // none on the path.
    ResetDrawUnit();
    Owner().SetActive(false);
}

void LobbyBg::DrawBase(int baseLv) {
    engine::SpriteRenderer* renderer = sprBase.Get();
    if (!renderer) return;
    // Level 0 is drawn as 1 and level 9 as 7, which keeps the index between 0 and 6.
    const int level = std::clamp(baseLv, 1, static_cast<int>(spriteBase.size()));
    renderer->SetSprite(spriteBase[static_cast<std::size_t>(level - 1)]);
}

// Gives nullptr when a mark is gone or the unit has no battle object; DrawUnit then leaves that
// unit out and carries on with the others.
LobbyUnit* LobbyBg::MakeWalker(eUnitName name) {
    engine::Node* start = trMovePosStart.Get();
    engine::Node* end = trMovePosEnd.Get();
    if (!start || !end) return nullptr;
    const std::string path = TextData::Format(resPathUnit, std::string(EnumName(name)));
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    if (!loader.Exists(path)) {
        engine::Log::Warning("lobby: no battle object " + path + " for a walker");
        return nullptr;
    }
    engine::Node& walker = loader.Instantiate(path, Owner());
    walker.SetLocalPosition(start->LocalPosition());
    walker.SetLocalScale({kWalkerScale, kWalkerScale, 1.0f});
    // Hidden until the control routine reaches its turn.
    walker.SetActive(false);
    DisableAll<engine::BoxCollider2D>(walker);
    // With its colliders and battle behaviour off, the unit is moved only by the LobbyUnit added
    // below.
    DisableAll<Unit>(walker);
    SetLayerDeep(walker, kNearLayer);
    if (auto* group = walker.GetComponent<engine::SortingGroup>()) {
        group->SetSortingLayer("Unit");
        group->SetSortingOrder(kWalkerOrder);
    }
    LobbyUnit& unit = walker.AddComponent<LobbyUnit>();
    unit.SetMovePos(start->LocalPosition(), end->LocalPosition());
    return &unit;
}

void LobbyBg::DrawUnit(const std::vector<eUnitName>& list) {
    ResetDrawUnit();
    for (eUnitName name : list) {
        if (name == eUnitName::NONE) continue;
        auto found = dicLobbyUnit.find(name);
        // A known name may have lost its walker, so the reference is tested too. insert_or_assign
        // then replaces the dead entry, where a plain insert would keep it.
        if (found == dicLobbyUnit.end() || !found->second.Get()) {
            LobbyUnit* made = MakeWalker(name);
            if (!made) continue;
            found = dicLobbyUnit.insert_or_assign(name, engine::ComponentRef<LobbyUnit>(made)).first;
        }
        listMoveingUnit.push_back(found->second);
    }
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    scheduler.Stop(ien_MoveUnitControl);
    m_nStarted = 0;
    ien_MoveUnitControl = scheduler.Start(Owner().Id(), IE_MoveUnitControl());
}

// The first walker sets off after 1.2 seconds, the second about 1.2 seconds later, and so on. The
// time restarts from 0 each time, so any overshoot of a frame is added to the gap. An empty list
// ends the routine at once.
engine::Routine LobbyBg::IE_MoveUnitControl() {
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    float elapsed = 0.0f;
    while (m_nStarted < static_cast<int>(listMoveingUnit.size())) {
        elapsed += clock.DeltaTime();
        if (elapsed >= kStaggerSeconds) {
            if (LobbyUnit* unit = listMoveingUnit[static_cast<std::size_t>(m_nStarted)].Get()) {
                unit->Owner().SetActive(true);
                unit->StartMoveUnit();
            }
            elapsed = 0.0f;
            // Counted even when the walker is gone, or the loop would stay on that entry for ever.
            ++m_nStarted;
        }
        if (m_nStarted >= static_cast<int>(listMoveingUnit.size())) break;
        co_await engine::NextFrame();
    }
}

void LobbyBg::ResetDrawUnit() {
    // The control routine indexes the list emptied below, so it is stopped first.
    engine::Scheduler::Instance().Stop(ien_MoveUnitControl);
    ien_MoveUnitControl.Clear();
    const engine::Node* start = trMovePosStart.Get();
    for (const auto& ref : listMoveingUnit) {
        LobbyUnit* unit = ref.Get();
        if (!unit) continue;
        unit->StopMoveUnit();
        if (start) unit->Owner().SetLocalPosition(start->LocalPosition());
        unit->Owner().SetActive(false);
    }
    listMoveingUnit.clear();
    m_nStarted = 0;
}
