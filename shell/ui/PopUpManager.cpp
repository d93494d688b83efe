/*
 * Keeps a stack of open popups, newest last, and a backdrop behind the top one. addPopDialog
 * builds the popup from a template, pushes it, lets it fill itself and then dismisses those below;
 * releasePopUp takes one out and brings the new top in. The list holds weak references, so Prune
 * drops entries whose popup is gone before the list is counted or its top is read. A separate
 * queue in GameData holds records by kind until OpenSavedPopups feeds them to addPopDialog.
 */
#include "shell/ui/PopUpManager.h"

#include <algorithm>
#include <utility>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// Indexed by the enum's number, so NORMALPOP and BIGPOP must keep the values 0 and 1, in this
// order.
constexpr const char* kTemplatePaths[2] = {"UI/Popup/NORMALPOP", "UI/Popup/BIGPOP"};

// Searches the persistent scene before the current one and returns the first match. Nodes marked
// destroyed can still be listed in a scene, so both the root and the owner of the match are
// checked.
template <class T>
T* FindInScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                if (T* found = root->GetComponentInChildren<T>(true); found && !found->Owner().IsDestroyed())
                    return found;
    return nullptr;
}

}  // namespace

PopUpManager& PopUpManager::Instance() {
    // The reference reads as null once the manager is gone, which leads to a new search instead of
    // a dangling pointer.
    if (PopUpManager* cached = popMain.Get()) return *cached;
    PopUpManager* manager = FindInScenes<PopUpManager>();
    if (!manager) {
        engine::Node* layer = UIManager::Instance().PopupLayer();
        engine::Node& node =
            layer ? *layer : engine::SceneManager::Instance().CreatePersistentNode("PopUpUI");
        manager = &node.AddComponent<PopUpManager>();
    }
    popMain = manager;
    return *manager;
}

void PopUpManager::ResetForTests() {
    popMain.Reset();
    s_nQueueCounter = 0;
}

void PopUpManager::Awake() {
    engine::Node& node = Owner();
    engine::Node* back = node.Find("BackImg");
    if (!back) {
        // A layout without its own backdrop still dims what is behind a popup.
        back = &node.CreateChild("BackImg");
        back->AddComponent<engine::RectTransform>().StretchToParent();
        back->AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    }
    back->SetActive(false);
    m_backImg = engine::NodeHandle(back);
}

std::string PopUpManager::PopupResourcePath(PopUpUI kind) {
    if (kind == PopUpUI::NORMALPOP || kind == PopUpUI::BIGPOP) return kTemplatePaths[EnumToInt(kind)];
    return "UI/Popup/" + std::string(EnumName(kind));
}

void PopUpManager::Prune() {
    std::erase_if(m_activePopupList, [](const engine::ComponentRef<PopupControl>& p) { return !p.Get(); });
}

int PopUpManager::PopNum() {
    Prune();
    return static_cast<int>(m_activePopupList.size());
}

PopupControl* PopUpManager::getLastPopUp() {
    Prune();
    return m_activePopupList.empty() ? nullptr : m_activePopupList.back().Get();
}

PopupControl* PopUpManager::addPopDialog(PopUpUI kind, PopupData data) {
    return addPopDialog(kind, std::make_shared<PopupData>(std::move(data)));
}

PopupControl* PopUpManager::addAlertPopDialog(std::string text) {
    return addPopDialog(PopUpUI::NORMALPOP, PopupData(std::move(text)));
}

PopupControl* PopUpManager::addPopDialog(PopUpUI kind, std::shared_ptr<PopupData> data) {
    const std::string path = PopupResourcePath(kind);
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    // Both checks come before anything is created, so a refused kind leaves the stack and the
    // backdrop as they were.
    if (!EnumFromValue<PopUpUI>(EnumToInt(kind)) || !loader.Exists(path)) {
        engine::Log::Debug("PopUpManager: no popup template " + path);
        return nullptr;
    }
    const UIHooks& hooks = UIHooks::Instance();
    const bool inGame = hooks.InGame();
    engine::Node* parent = &Owner();
    if (inGame) {
        engine::Node* layer = hooks.battle ? hooks.battle->BattlePopupLayer() : nullptr;
        if (layer)
            parent = layer;
        else
            engine::Log::Debug("PopUpManager: no battle popup layer; the popup opens on the shared layer");
    }
    engine::Node& node = loader.Instantiate(path, *parent);
    // Found by its kind's name, as screens are, whichever template it was copied from.
    node.SetName(std::string(EnumName(kind)));
    PopupControl* popup = node.GetComponent<PopupControl>();
    // A control already present in the template wins; the registered factory is used only when
    // there is none.
    if (!popup)
        if (const auto* factory = UIClassRegistry::Instance().FindPopup(kind)) popup = &(*factory)(node);
    if (!popup) {
        engine::Log::Debug("PopUpManager: " + path + " has no popup control");
        node.Destroy();
        return nullptr;
    }

    // Dead entries must go before the size is taken, as the depth is derived from it. The first
    // popup gets -10 - 1 = -11 with the backdrop at -10, a second one -12 with the backdrop at
    // -11.
    Prune();
    popup->m_PopupID = kind;
    m_activePopupList.emplace_back(popup);
    const int depth = -10 - static_cast<int>(m_activePopupList.size());
    popup->SetDepth(depth);
    m_nBackDepth = depth + 1;
    // Needs m_nBackDepth already set, because a battle's backdrop is given that depth here.
    ShowBackdrop(true);

    // Filling the popup may also close it again. The weak reference then gives nullptr to the
    // caller instead of a pointer to a released popup.
    engine::ComponentRef<PopupControl> added(popup);
    popup->initPopUp(std::move(data));
    Prune();
    // Only the top popup shows. (A popup that opened another one while filling itself is below it now.)
    for (std::size_t i = 0; i + 1 < m_activePopupList.size(); ++i)
        if (PopupControl* below = m_activePopupList[i].Get()) below->Dismiss();
    PlaceBackdrop();
    return added.Get();
}

void PopUpManager::releasePopUp(PopupControl* popup) {
    if (!popup) return;
    auto it = std::find_if(m_activePopupList.begin(), m_activePopupList.end(),
                           [popup](const engine::ComponentRef<PopupControl>& p) { return p.Get() == popup; });
    if (it == m_activePopupList.end()) return;
    // The entry leaves the list before the node is destroyed, so another call for the same popup
    // finds nothing and returns.
    m_activePopupList.erase(it);
    popup->Owner().Destroy();
    Prune();
    PopupControl* top = m_activePopupList.empty() ? nullptr : m_activePopupList.back().Get();
    if (top) m_nBackDepth = top->Depth() + 1;
    ShowBackdrop(top != nullptr);
    if (!top) return;
    top->BringIn();
    PlaceBackdrop();
}

void PopUpManager::ShowBackdrop(bool show) {
    engine::Node* back = m_backImg.Get();
    const UIHooks& hooks = UIHooks::Instance();
    if (!hooks.InGame()) {
        if (back) back->SetActive(show);
        return;
    }
    // In a battle the battle's own backdrop dims; the shared one is not drawn then.
    if (hooks.battle) hooks.battle->SetPopupBackdrop(show, m_nBackDepth);
    // The shared backdrop may still be on from a popup opened before the battle began, so hiding
    // switches it off as well.
    if (!show && back) back->SetActive(false);
}

void PopUpManager::releaseAllPopUp() {
    // The top is fetched anew on each pass, since a release changes the list and brings the next
    // popup in before that one is closed in turn.
    for (PopupControl* top = getLastPopUp(); top; top = getLastPopUp()) releasePopUp(top);
}

bool PopUpManager::checkDeviceBackButton() {
    PopupControl* top = getLastPopUp();
    if (!top) return false;
    top->TouchBackButton();
    return true;
}

void PopUpManager::PlaceBackdrop() {
    engine::Node* back = m_backImg.Get();
    PopupControl* top = getLastPopUp();
    // Sibling positions compare only under one parent. A popup on the battle's layer has another
    // parent, so the shared backdrop stays where it is.
    if (!back || !top || top->Owner().Parent() != back->Parent()) return;
    std::size_t topIndex = top->Owner().SiblingIndex();
    std::size_t backIndex = back->SiblingIndex();
    // Moving the backdrop out from before the popup shifts the popup down by one.
    back->SetSiblingIndex(backIndex < topIndex ? topIndex - 1 : topIndex);
}

bool PopUpManager::AddPopupSaveQueue(PopUpUI kind, std::shared_ptr<PopupData> data) {
    auto& queue = GameData::Instance().PopupSaveQueue;
    if (queue.contains(kind)) return false;
    // A null record is replaced by an empty one, so that there is somewhere to keep the queue
    // number. Numbering starts at 1, which leaves 0 for records never queued.
    if (!data) data = std::make_shared<PopupData>();
    data->m_nQueueOrder = ++s_nQueueCounter;
    queue.emplace(kind, std::move(data));
    return true;
}

int PopUpManager::OpenSavedPopups(std::initializer_list<PopUpUI> kinds) {
    auto& queue = GameData::Instance().PopupSaveQueue;
    std::vector<std::pair<PopUpUI, std::shared_ptr<PopupData>>> due;
    for (const auto& [kind, data] : queue)
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) due.emplace_back(kind, data);
    // The queue is keyed by kind; the numbers given when queuing restore the order of queuing.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return (a.second ? a.second->m_nQueueOrder : 0) < (b.second ? b.second->m_nQueueOrder : 0);
    });
    // All due entries are removed before the first popup opens, so a popup that queues its own
    // kind while filling itself is accepted and stays for a later call. An entry whose popup
    // cannot be opened is gone from the queue too, but is not counted.
    for (const auto& [kind, data] : due) queue.erase(kind);
    int opened = 0;
    for (auto& [kind, data] : due)
        if (addPopDialog(kind, data)) ++opened;
    return opened;
}

void PopUpManager::ClearPopupSaveQueue() {
    GameData::Instance().PopupSaveQueue.clear();
}
