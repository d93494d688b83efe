/*
 * Decides when to ask the player to rate the game and stores the reply. CountRun must have counted
 * the launch for the spacing to work: a refusal is stored as the run number at which it was given,
 * and checkRateOurGame compares later runs with it. Answer is reached through the popup's
 * callback.
 */
#include "lobby/RateOurGame.h"

#include <algorithm>
#include <any>
#include <memory>

#include "data/DefineClass.h"
#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "progress/UserMain.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace RateOurGame {
namespace {

// Both flags last for the process, so a restart inside it neither counts a second run nor asks
// again.
bool s_bCounted = false;
bool s_bAsked = false;

// The question is a courtesy: a store that cannot take its small values must not stop the game.
template <class F>
void Storing(const char* what, F&& write) {
    try {
        write();
    } catch (const engine::StoreError& error) {
        engine::Log::Error(std::string("the rate-the-game question: cannot store ") + what + ": " +
                           error.what());
    }
}

}  // namespace

void CountRun(engine::KeyValueStore& store) {
    if (s_bCounted) return;
    // Set before the write, so a failed write is not tried again in this process.
    s_bCounted = true;
    Storing(kRunAppCountKey,
            [&store] { store.SetInt(kRunAppCountKey, store.GetInt(kRunAppCountKey, 0) + 1); });
}

bool checkRateOurGame() {
    UserMain& user = UserMain::Instance();
    if (s_bAsked || !user.hasStore()) return false;
    if (user.getStageIndex(eDungeonType::NORMAL) < DefineClass::SHOW_REVIEW_STAGE_IDX) return false;
    const engine::KeyValueStore& store = user.store();
    const std::int64_t answer = store.GetInt(kRateKey, 0);
    if (answer == kRated) return false;
    // Refused at run 7, the question stays away until the count reaches 7 + kRunsBetweenAsks. An
    // answer of 0 means none is stored, so it skips this wait.
    if (answer > 0 && store.GetInt(kRunAppCountKey, 0) < answer + kRunsBetweenAsks) return false;
    const TextData& texts = TextData::Instance();
    auto data =
        std::make_shared<PopupData>(PopupType::CHOICE, texts.EtcPopupText(2), texts.EtcPopupText(3),
                                    [](PopResult result, std::any) { Answer(result == PopResult::YES); });
    data->m_YesTextName = texts.EtcPopupText(4);
    data->m_NoTextName = texts.EtcPopupText(5);
    // A popup the queue does not take leaves s_bAsked false, so a later call may try again.
    if (!PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, data)) return false;
    s_bAsked = true;
    return true;
}

void Answer(bool rate) {
    UserMain& user = UserMain::Instance();
    if (!user.hasStore()) return;
    engine::KeyValueStore& store = user.store();
    if (rate) {
        Storing(kRateKey, [&store] { store.SetInt(kRateKey, kRated); });
        // Reached even if the write failed, since Storing logs a StoreError and returns.
        GameLinks::Open(ProjectPageUrl());
    } else {
        Storing(kRateKey, [&store] {
            // At least 1, because a stored 0 would read as never answered and bring the question
            // back on the next start.
            store.SetInt(kRateKey, std::max<std::int64_t>(1, store.GetInt(kRunAppCountKey, 0)));
        });
    }
}

std::string ProjectPageUrl() {
    return GameLinks::Url("projectPage");
}

void ResetForTests() {
    s_bCounted = false;
    s_bAsked = false;
}

}  // namespace RateOurGame
