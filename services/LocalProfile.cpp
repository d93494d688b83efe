#include "services/LocalProfile.h"

#include <pwd.h>
#include <unistd.h>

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

// The account's full name (the first field of its comment) or else its login name; empty when unknown.
std::string SystemAccountName() {
    const passwd* account = getpwuid(getuid());
    if (account == nullptr) return {};
    std::string name;
    if (account->pw_gecos != nullptr) {
        name = account->pw_gecos;
        name = name.substr(0, name.find(','));
    }
    if (name.empty() && account->pw_name != nullptr) name = account->pw_name;
    return name;
}

// A name fit to show in one line of a board: printable, at most 24 bytes, cut on a character's start.
std::string Presentable(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    constexpr std::size_t kMaxBytes = 24;
    if (name.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string FallbackName(const std::string& id) {
    if (id.empty()) return {};
    return "Player " + id.substr(id.size() > 4 ? id.size() - 4 : 0);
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

std::string LocalProfile::Name() const {
    std::string name = m_pStore ? m_pStore->GetString(kProfileNameKey) : m_Name;
    // A profile made before it had a name.
    if (name.empty()) name = FallbackName(UserId());
    return name;
}

std::string LocalProfile::SignIn() {
    std::string id = UserId();
    if (id.empty()) id = NewProfileId();
    std::string name = m_pStore ? m_pStore->GetString(kProfileNameKey) : m_Name;
    if (name.empty()) {
        name = Presentable(m_AccountName ? *m_AccountName : SystemAccountName());
        if (name.empty()) name = FallbackName(id);
    }
    if (m_pStore) {
        m_pStore->SetString(kProfileIdKey, id);
        m_pStore->SetString(kProfileNameKey, name);
        m_pStore->SetInt(kSignedInKey, 1);
    }
    m_UserId = id;
    m_Name = name;
    m_bSignedIn = true;
    return id;
}

void LocalProfile::SignOut() {
    if (m_pStore) m_pStore->SetInt(kSignedInKey, 0);
    m_bSignedIn = false;
}
