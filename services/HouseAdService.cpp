#include "services/HouseAdService.h"

#include <algorithm>

#include "engine/platform/Platform.h"

HouseAdService::HouseAdService(Settings settings) : m_Settings(settings), m_Random(settings.seed) {}

void HouseAdService::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    m_InitDone = std::move(done);
    m_InitLeft = m_Settings.loadSeconds;
}

int HouseAdService::Create(const std::string& unitId) {
    m_Adverts.emplace_back();
    m_Adverts.back().unitId = unitId;
    return static_cast<int>(m_Adverts.size()) - 1;
}

void HouseAdService::Rebuild(int handle, const std::string& unitId) {
    std::erase_if(m_Loading, [handle](const Pending& p) { return p.handle == handle; });
    Advert fresh;
    fresh.unitId = unitId;
    Get(handle) = std::move(fresh);
}

void HouseAdService::Request(int handle) {
    Get(handle).loaded = false;
    // A second request of an advert still loading restarts its time.
    std::erase_if(m_Loading, [handle](const Pending& p) { return p.handle == handle; });
    m_Loading.push_back({handle, m_Settings.loadSeconds});
}

bool HouseAdService::IsLoading(int handle) const {
    return std::any_of(m_Loading.begin(), m_Loading.end(),
                       [handle](const Pending& p) { return p.handle == handle; });
}

bool HouseAdService::Show(int handle, bool rewarded) {
    Advert& advert = Get(handle);
    if (!advert.loaded || IsOpen() || !m_Panel) return false;
    advert.loaded = false;
    m_Showing = {handle, rewarded,
                 rewarded ? m_Settings.rewardCountdownSeconds : m_Settings.interstitialCountdownSeconds,
                 m_nTips++ % kTipCount};
    m_nClockShift = engine::Platform::Instance().ClockShift();
    if (advert.onOpening) advert.onOpening();
    m_Panel(m_Showing);
    return true;
}

void HouseAdService::Close() {
    if (!IsOpen()) return;
    const Showing closing = m_Showing;
    m_Showing = {};
    Advert& advert = Get(closing.advert);
    // A countdown summed from frame times ends a hair above zero; that is the end all the same.
    constexpr float kEnded = 1e-3f;
    if (closing.rewarded && closing.countdown <= kEnded && advert.onEarned) advert.onEarned();
    // The hook may be replaced by what it calls; the copy is what this advert had when it closed.
    const std::function<void()> closed = advert.onClosed;
    if (closed) closed();
}

void HouseAdService::Update(float seconds) {
    if (IsOpen()) {
        const std::int64_t shift = engine::Platform::Instance().ClockShift();
        // A clock put back is no time watched.
        const float jumped = static_cast<float>(std::max<std::int64_t>(0, shift - m_nClockShift));
        m_nClockShift = shift;
        m_Showing.countdown = std::max(0.0f, m_Showing.countdown - seconds - jumped);
    }
    std::vector<int> due;
    for (Pending& p : m_Loading) {
        p.left -= seconds;
        if (p.left <= 0.0f) due.push_back(p.handle);
    }
    std::erase_if(m_Loading, [](const Pending& p) { return p.left <= 0.0f; });
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (const int handle : due) {
        Advert& advert = Get(handle);
        const bool failed = chance(m_Random) < m_Settings.failureRate;
        advert.loaded = !failed;
        const std::function<void()> hook = failed ? advert.onFailed : advert.onLoaded;
        if (hook) hook();
    }
    // After the loads, so that what the initialisation requests starts loading with the next frame.
    if (m_InitLeft >= 0.0f) {
        m_InitLeft -= seconds;
        if (m_InitLeft < 0.0f) {
            m_InitLeft = -1.0f;
            const int latency = static_cast<int>(m_Settings.loadSeconds * 1000.0f);
            auto done = std::move(m_InitDone);
            m_InitDone = {};
            if (done) done({{"house", "the game's own adverts", latency, "Ready"}});
        }
    }
}
