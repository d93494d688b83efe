#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The advertising service of a desktop build: the game's own "house" adverts (tips about units and
// skills, shown full screen by the house panel). Like a network it takes a while to load an advert
// and sometimes fails (both settings), so that every path of the advert slots runs; unlike one it
// never opens anything by itself.
//
// Time moves with Update (the frame's real seconds, and any jump of the platform clock for the open
// advert's countdown); answers are delivered there, on the main thread.
class HouseAdService {
  public:
    struct Settings {
        float loadSeconds = 1.5f;
        double failureRate = 0.2;  // 0 to 1
        std::uint32_t seed = 1;
        float rewardCountdownSeconds = 6.0f;
        float interstitialCountdownSeconds = 5.0f;
    };
    struct AdapterStatus {
        std::string name;
        std::string description;
        int latencyMs = 0;
        std::string state;
    };
    // One advert in a slot: loaded or not, and the hooks the slot sets on it.
    struct Advert {
        std::string unitId;
        bool loaded = false;
        std::function<void()> onLoaded;
        std::function<void()> onFailed;
        std::function<void()> onOpening;
        std::function<void()> onClosed;
        std::function<void()> onEarned;
    };
    // What the house panel shows while an advert is open.
    struct Showing {
        int advert = -1;  // handle, -1 when nothing is open
        bool rewarded = false;
        float countdown = 0.0f;  // seconds left before the close earns the reward (or may close)
        int tip = 0;             // which tip of the panel
    };

    // The house panel's tips, shown in turn.
    static constexpr int kTipCount = 8;

    explicit HouseAdService(Settings settings);

    // The full-screen house panel: told when an advert opens, it shows the tip and the countdown and
    // calls Close when the player taps its close button. Without one no full-screen advert opens, so
    // the game is never left covered, muted and with nothing to tap.
    void SetPanel(std::function<void(const Showing&)> opened) { m_Panel = std::move(opened); }
    bool HasPanel() const { return static_cast<bool>(m_Panel); }

    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    // A new advert of `unitId`; the handle stays valid for the service's life.
    int Create(const std::string& unitId);
    // The advert of `handle` made anew: unloaded, without hooks, its load (if any) dropped.
    void Rebuild(int handle, const std::string& unitId);
    Advert& Get(int handle) { return m_Adverts.at(static_cast<std::size_t>(handle)); }
    // Starts loading (again); loaded or failed comes after the load time.
    void Request(int handle);
    bool IsLoading(int handle) const;
    // Opens a loaded full-screen advert on the panel; false when it has not loaded, another is open or
    // there is no panel.
    bool Show(int handle, bool rewarded);
    // The player closes the open advert: a rewarded one earns only once its countdown has run out.
    void Close();
    const Showing& showing() const { return m_Showing; }
    bool IsOpen() const { return m_Showing.advert >= 0; }

    void Update(float seconds);

  private:
    struct Pending {
        int handle;
        float left;
    };

    Settings m_Settings;
    std::mt19937 m_Random;
    std::vector<Advert> m_Adverts;
    std::vector<Pending> m_Loading;
    std::function<void(const std::vector<AdapterStatus>&)> m_InitDone;
    float m_InitLeft = -1.0f;
    Showing m_Showing;
    int m_nTips = 0;
    std::function<void(const Showing&)> m_Panel;
    // The platform clock's shift when the countdown last moved: a jump of the clock (a script's
    // `clock +6`, a test) counts as time the advert was watched, like the frames do.
    std::int64_t m_nClockShift = 0;
};
