#include "services/LocalProfile.h"

#include <cstdio>
#include <random>

#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"

namespace {

std::string NewProfileId() {
    // The device's identifier names the player on this machine; a machine without one gets a random id.
    std::string device = engine::Platform::Instance().DeviceId();
    if (!device.empty()) return "local-" + device.substr(0, 16);
    std::random_device random;
    char text[32];
    std::snprintf(text, sizeof text, "local-%08x%08x", random(), random());
    return text;
}

}  // namespace

LocalProfile& LocalProfile::Instance() {
    static LocalProfile profile;
    return profile;
}

void LocalProfile::ResetForTests() {
    Instance() = LocalProfile();
}

void LocalProfile::Attach(engine::KeyValueStore* store) {
    m_pStore = store;
}

bool LocalProfile::IsSignedIn() const {
    if (m_pStore) return m_pStore->GetInt(kSignedInKey, 0) == 1 && !UserId().empty();
    return m_bSignedIn;
}

std::string LocalProfile::UserId() const {
    if (m_pStore) return m_pStore->GetString(kProfileIdKey);
    return m_UserId;
}

std::string LocalProfile::SignIn() {
    std::string id = UserId();
    if (id.empty()) id = NewProfileId();
    if (m_pStore) {
        m_pStore->SetString(kProfileIdKey, id);
        m_pStore->SetInt(kSignedInKey, 1);
    }
    m_UserId = id;
    m_bSignedIn = true;
    return id;
}

void LocalProfile::SignOut() {
    if (m_pStore) m_pStore->SetInt(kSignedInKey, 0);
    m_bSignedIn = false;
}
