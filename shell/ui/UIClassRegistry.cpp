/*
 * Maps kinds of screens and popups to factories that add the controlling class to a template's
 * root. Registering a kind again replaces its factory, so a later layer can also take over the two
 * popups registered here.
 */
#include "shell/ui/UIClassRegistry.h"

#include "engine/scene/Node.h"
#include "shell/ui/NormalPopControl.h"

UIClassRegistry::UIClassRegistry() {
    RegisterOwnClasses();
}

UIClassRegistry& UIClassRegistry::Instance() {
    static UIClassRegistry instance;
    return instance;
}

// Drops the factories of other layers; pointers obtained earlier from FindScreen or FindPopup must
// not be used afterwards.
void UIClassRegistry::ResetForTests() {
    UIClassRegistry& registry = Instance();
    registry.screens_.clear();
    registry.popups_.clear();
    registry.RegisterOwnClasses();
}

void UIClassRegistry::RegisterOwnClasses() {
    auto normal = [](engine::Node& root) -> PopupControl& { return root.AddComponent<NormalPopControl>(); };
    popups_[PopUpUI::NORMALPOP] = normal;
    popups_[PopUpUI::BIGPOP] = normal;
}

void UIClassRegistry::SetScreen(eUI_InfoType kind, ScreenFactory factory) {
    screens_[kind] = std::move(factory);
}

void UIClassRegistry::SetPopup(PopUpUI kind, PopupFactory factory) {
    popups_[kind] = std::move(factory);
}

// The pointer refers to the map's own entry, so a later SetScreen for this kind changes what it
// points to.
const UIClassRegistry::ScreenFactory* UIClassRegistry::FindScreen(eUI_InfoType kind) const {
    auto it = screens_.find(kind);
    return it == screens_.end() ? nullptr : &it->second;
}

const UIClassRegistry::PopupFactory* UIClassRegistry::FindPopup(PopUpUI kind) const {
    auto it = popups_.find(kind);
    return it == popups_.end() ? nullptr : &it->second;
}
