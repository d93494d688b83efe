#pragma once
#include <string>
#include <string_view>

// The web addresses the game links to, from the setting "Settings/Links": the developer's page in the
// store (the quit popup's more-games button), the support page and the consent page (the options
// screen and the consent popup). They are opened only through engine::Platform::OpenUrl, which takes
// nothing but http(s) links.
struct ShellLinks {
    static constexpr const char* kResource = "Settings/Links";

    std::string storePage;
    std::string supportPage;
    std::string consentPage;
    // The game's own page, where the rate-the-game answer leads.
    std::string projectPage;

    // Read once and kept. A missing or malformed setting throws engine::ResourceError naming the file
    // and the key; an address that is not http(s) is refused the same way.
    static const ShellLinks& Get();
    static void ResetForTests();
    // Reads and checks the setting now.
    static ShellLinks Load();

    // Opens the link through the platform; false (and a warning) when it is refused.
    static bool Open(std::string_view url);
};
