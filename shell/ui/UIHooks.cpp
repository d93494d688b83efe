/*
 * Creates the one set of hooks with SoundManager as the default sound output; an emptied playSound
 * turns PlaySound into a no-op.
 */
#include "shell/ui/UIHooks.h"

#include "shell/ui/SoundManager.h"

namespace {

void DefaultPlaySound(eSound sound) {
    SoundManager::Instance().PlayEffect(sound);
}

}  // namespace

UIHooks::UIHooks() : playSound(DefaultPlaySound) {}

UIHooks& UIHooks::Instance() {
    static UIHooks instance;
    return instance;
}

void UIHooks::ResetForTests() {
    Instance() = UIHooks();
}

void UIHooks::PlaySound(eSound sound) const {
    if (playSound) playSound(sound);
}
