#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIClassRegistry.h"

// Opens, stacks and closes popups. Only the top popup is visible; a dimming backdrop sits right behind
// it while any popup is open. Outside a battle popups live under this manager (the "PopUpUI" layer of
// "2_UIMain"); during a battle (main state GAME) under the battle's popup layer, with the battle's own
// backdrop.
//
// A popup kind is made from its template ("UI/Popup/NORMALPOP" and "UI/Popup/BIGPOP" for the two
// generic kinds, "UI/Popup/{kind}" for the rest) and controlled by the class registered for the kind:
//
//     PopUpManager::RegisterPopup<UnlockInfoPopControl>(PopUpUI::UNLOCKINFOPOP);
//     PopUpManager::Instance().addPopDialog(PopUpUI::UNLOCKINFOPOP, PopupData(unitTableRow));
class PopUpManager : public engine::Component {
  public:
    // The manager, found in the loaded scenes or made on the interface root's popup layer.
    static PopUpManager& Instance();
    // Forgets the cached manager (the scenes are reset separately) and the queue numbering.
    static void ResetForTests();

    template <class T>
    static void RegisterPopup(PopUpUI kind) {
        UIClassRegistry::Instance().SetPopup(
            kind, [](engine::Node& root) -> PopupControl& { return root.AddComponent<T>(); });
    }

    static constexpr const char* PopupResPath = "UI/Popup/{0}";
    // The template a kind is made from.
    static std::string PopupResourcePath(PopUpUI kind);

    // Opens a popup; nullptr (and nothing changes) when its template is missing or it has no control.
    PopupControl* addPopDialog(PopUpUI kind, std::shared_ptr<PopupData> data);
    PopupControl* addPopDialog(PopUpUI kind, PopupData data);
    // A NORMALPOP notice with this text.
    PopupControl* addAlertPopDialog(std::string text);
    // Closes an open popup; the next one down comes in again with its pop-in. Not open: nothing happens.
    void releasePopUp(PopupControl* popup);
    // Closes every open popup, newest first.
    void releaseAllPopUp();
    PopupControl* getLastPopUp();
    int PopNum();
    // Gives the top popup its back-button action; false (and nothing happens) without a popup.
    bool checkDeviceBackButton();

    // The dimming backdrop (outside a battle) and its depth: one step behind the top popup.
    engine::Node* BackImg() const { return m_backImg.Get(); }
    int BackImgDepth() const { return m_nBackDepth; }

    // Pending popups (GameData.PopupSaveQueue), held back until the player is in the lobby. A kind
    // already queued is not queued again (false).
    static bool AddPopupSaveQueue(PopUpUI kind, std::shared_ptr<PopupData> data);
    // Opens the queued entries of these kinds in the order they were queued and removes them from the
    // queue; other kinds stay. Returns how many were opened.
    int OpenSavedPopups(std::initializer_list<PopUpUI> kinds);
    // On closing the result screen: the unlock notices and the rate-the-game question.
    int OpenResultSavedPopups() { return OpenSavedPopups({PopUpUI::UNLOCKINFOPOP, PopUpUI::NORMALPOP}); }
    // On the lobby screen's bring-in: the endless-mode unlock notice.
    int OpenLobbySavedPopups() { return OpenSavedPopups({PopUpUI::ENDLESSUNLOCKPOP}); }
    // A game restart.
    static void ClearPopupSaveQueue();

  protected:
    void Awake() override;

  private:
    void Prune();
    // Puts the backdrop right behind the top popup in drawing order (outside a battle).
    void PlaceBackdrop();
    void ShowBackdrop(bool show);

    std::vector<engine::ComponentRef<PopupControl>> m_activePopupList;
    engine::NodeHandle m_backImg;
    int m_nBackDepth = -9;

    static inline engine::ComponentRef<PopUpManager> popMain;
    static inline std::uint64_t s_nQueueCounter = 0;
};
