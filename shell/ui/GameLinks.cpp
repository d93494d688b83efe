/*
 * Loads a table of web addresses from one JSON setting and opens them through the platform. There
 * are two ways in: Get keeps one strictly checked copy in a slot that Reload empties, while
 * OpenKey goes through Url, which reads the setting afresh, bypasses the slot and turns failures
 * into an empty address that Open ignores.
 */
#include "shell/ui/GameLinks.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

namespace {

std::unique_ptr<GameLinks>& Slot() {
    static std::unique_ptr<GameLinks> links;
    return links;
}

[[noreturn]] void Fail(const std::string& message) {
    throw engine::ResourceError(GameLinks::kResource,
                                engine::Resources::Instance().FullPath(GameLinks::kResource), message);
}

bool IsWebLink(std::string_view url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

GameLinks GameLinks::Load() {
    const auto json = engine::Resources::Instance().LoadJson(kResource);
    if (!json.is_object()) Fail("expected an object of links");
    GameLinks links;
    const std::pair<const char*, std::string*> keys[] = {{"storePage", &links.storePage},
                                                         {"supportPage", &links.supportPage},
                                                         {"consentPage", &links.consentPage},
                                                         {"projectPage", &links.projectPage},
                                                         {"socialPage", &links.socialPage}};
    for (const auto& [key, out] : keys) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) Fail(std::string("\"") + key + "\" must be a web address");
        *out = it->get<std::string>();
        if (!IsWebLink(*out))
            Fail(std::string("\"") + key + "\": \"" + *out + "\" is not an http(s) address");
    }
    // The reverse check: a misspelt or leftover key in the setting fails the load instead of being
    // ignored.
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const auto& [name, out] : keys) known = known || key == name;
        if (!known) Fail("unknown key \"" + key + "\"");
    }
    return links;
}

const GameLinks& GameLinks::Get() {
    auto& slot = Slot();
    // When Load throws, the slot stays empty, so the next Get reads the setting again.
    if (!slot) slot = std::make_unique<GameLinks>(Load());
    return *slot;
}

// Destroys the kept copy, so references handed out by Get must not be used after this.
void GameLinks::Reload() {
    Slot().reset();
}

std::string GameLinks::Url(std::string_view key) {
    try {
        const auto links = engine::Resources::Instance().LoadJson(kResource);
        const auto it = links.find(std::string(key));
        if (links.is_object() && it != links.end() && it->is_string()) return it->get<std::string>();
        engine::Log::Warning(std::string(kResource) + ": no text \"" + std::string(key) + "\"");
    } catch (const engine::ResourceError& error) {
        engine::Log::Warning(error.what());
    }
    return {};
}

bool GameLinks::Open(std::string_view url) {
    // No warning here: Url has already logged a key it could not read.
    if (url.empty()) return false;
    if (engine::Platform::Instance().OpenUrl(url)) return true;
    engine::Log::Warning("link refused: " + std::string(url));
    return false;
}

bool GameLinks::OpenKey(std::string_view key) {
    return Open(Url(key));
}
