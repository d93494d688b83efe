#pragma once
#include <string>
#include <string_view>

// The web addresses the game links to, all from the one setting "Settings/Links": the developer's page
// in the store (the more-games buttons), the support and consent pages (the options screen and the
// consent popup), the game's own page (where the rate-the-game answer leads) and the maker's social
// page. They are opened only through engine::Platform::OpenUrl, which takes nothing but http(s) links.
struct GameLinks {
    static constexpr const char* kResource = "Settings/Links";

    std::string storePage;
    std::string supportPage;
    std::string consentPage;
    std::string projectPage;
    std::string socialPage;

    // Read once and kept. A missing or malformed setting throws engine::ResourceError naming the file
    // and the key; an address that is not http(s) is refused the same way.
    static const GameLinks& Get();
    // Forgets what was read; the next Get reads the setting again (a restart of the game).
    static void Reload();
    static void ResetForTests() { Reload(); }
    // Reads and checks the setting now.
    static GameLinks Load();

    // One address read afresh, for the buttons that must not stop the game over a bad setting: an
    // unreadable file or a missing key is logged as a warning naming file and key and gives an empty
    // address, which opens nothing.
    static std::string Url(std::string_view key);

    // Opens the link through the platform; false (and a warning) when it is empty or refused.
    static bool Open(std::string_view url);
    // Url(key), then Open.
    static bool OpenKey(std::string_view key);
};
