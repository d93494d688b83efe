/*
 * Reads the link setting strictly and keeps one checked copy in a function-local slot. Get fills
 * the slot through Load on first use, and each rule Load finds broken ends in Fail, which throws,
 * so callers never receive a half-filled set. Opening a link is separate and leaves the decision
 * to the platform.
 */
#include "shell/main/ShellLinks.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

namespace {

std::unique_ptr<ShellLinks>& Slot() {
    static std::unique_ptr<ShellLinks> links;
    return links;
}

[[noreturn]] void Fail(const std::string& message) {
    throw engine::ResourceError(ShellLinks::kResource,
                                engine::Resources::Instance().FullPath(ShellLinks::kResource), message);
}

bool IsWebLink(std::string_view url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

ShellLinks ShellLinks::Load() {
    const auto json = engine::Resources::Instance().LoadJson(kResource);
    if (!json.is_object()) Fail("expected an object of links");
    ShellLinks links;
    const std::pair<const char*, std::string*> keys[] = {{"storePage", &links.storePage},
                                                         {"supportPage", &links.supportPage},
                                                         {"consentPage", &links.consentPage},
                                                         {"projectPage", &links.projectPage}};
    // Required keys are checked before unknown ones, so a misspelt "storepage" is reported as a
    // problem with "storePage", not as an unknown key.
    for (const auto& [key, out] : keys) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) Fail(std::string("\"") + key + "\" must be a web address");
        *out = it->get<std::string>();
        if (!IsWebLink(*out))
            Fail(std::string("\"") + key + "\": \"" + *out + "\" is not an http(s) address");
    }
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const auto& [name, out] : keys) known = known || key == name;
        if (!known) Fail("unknown key \"" + key + "\"");
    }
    return links;
}

const ShellLinks& ShellLinks::Get() {
    auto& slot = Slot();
    // If Load throws, the slot stays empty and the next call reads the setting again.
    if (!slot) slot = std::make_unique<ShellLinks>(Load());
    return *slot;
}

void ShellLinks::ResetForTests() {
    Slot().reset();
}

bool ShellLinks::Open(std::string_view url) {
    if (engine::Platform::Instance().OpenUrl(url)) return true;
    engine::Log::Warning("link refused: " + std::string(url));
    return false;
}
