/*
 * Ties the service managers to the engine's life cycle through one component on a persistent node.
 * Awake registers a pause listener, Update passes on the frame time, and OnDestroy removes the
 * listener and gives the manager its last call.
 */
#include "services/ThirdPartyDriver.h"

#include "engine/backend/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/AdManager.h"
#include "services/ThirdPartyManager.h"

ThirdPartyDriver& ThirdPartyDriver::Ensure() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    if (engine::Node* node = scenes.Persistent().Find(kNodeName)) {
        if (auto* driver = node->GetComponent<ThirdPartyDriver>()) return *driver;
        // The node may have been made elsewhere without this component; it is then added here
        // rather than making a second node.
        return node->AddComponent<ThirdPartyDriver>();
    }
    return scenes.CreatePersistentNode(kNodeName).AddComponent<ThirdPartyDriver>();
}

void ThirdPartyDriver::Awake() {
    m_nPauseListener = engine::Application::Instance().AddPauseListener([](bool paused) {
        // Created is asked first because Instance would otherwise make an empty manager just to
        // tell it of the pause.
        if (paused && ThirdPartyManager::Created()) ThirdPartyManager::Instance().OnApplicationFocusLost();
    });
}

void ThirdPartyDriver::Update() {
    // Paused or double-speed battles do not change how long the queue waits.
    const float seconds = engine::FrameClock::Instance().UnscaledDeltaTime();
    ThirdPartyManager::Instance().Update(seconds);
    if (AdManager* ads = AdManager::Instance()) ads->Update(seconds);
}

void ThirdPartyDriver::OnDestroy() {
    engine::Application::Instance().RemovePauseListener(m_nPauseListener);
    // Scheduling reads the push switch, so a store given to the manager must still be alive here
    // unless the manager was released first.
    ThirdPartyManager::Instance().OnApplicationQuit();
}
