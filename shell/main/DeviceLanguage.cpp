/*
 * Turns a system language code into one of the game's languages by normalising it, splitting off
 * the part before the first separator and looking that up. Only Chinese also depends on the rest
 * of the code.
 */
#include "shell/main/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace DeviceLanguage {

eLanguage Map(std::string_view deviceLanguage) {
    std::string code(deviceLanguage);
    // "zh-Hans-CN" becomes "zh_hans_cn". The cast matters because tolower is undefined for
    // negative char values.
    for (char& c : code) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t cut = code.find('_');
    const std::string language = code.substr(0, cut);
    const std::string rest = cut == std::string::npos ? std::string() : code.substr(cut + 1);
    // "hans_cn" matches by its prefix "hans_", so it is Simplified; "tw", "hant_cn" and a bare
    // "zh" match nothing and become Traditional.
    if (language == "zh") {
        for (std::string_view simplified : {"cn", "sg", "hans"})
            if (rest == simplified || rest.rfind(std::string(simplified) + "_", 0) == 0)
                return eLanguage::zh_cn;
        return eLanguage::zh_tw;
    }
    // The region is ignored here, so "pt_pt" also gives pt_br. The array size must grow with each
    // entry added.
    static constexpr std::array<std::pair<std::string_view, eLanguage>, 15> kLanguages{{
        {"ko", eLanguage::ko},
        {"ja", eLanguage::ja},
        {"pt", eLanguage::pt_br},
        {"es", eLanguage::es},
        {"id", eLanguage::id},
        // The old code of Indonesian, still reported by some systems.
        {"in", eLanguage::id},
        {"fr", eLanguage::fr},
        {"de", eLanguage::de},
        {"it", eLanguage::it},
        {"ru", eLanguage::ru},
        {"th", eLanguage::th},
        {"tr", eLanguage::tr},
        {"vi", eLanguage::vi},
        {"en", eLanguage::en},
        {"", eLanguage::en},
    }};
    for (const auto& [name, value] : kLanguages)
        if (language == name) return value;
    return eLanguage::en;
}

}  // namespace DeviceLanguage
