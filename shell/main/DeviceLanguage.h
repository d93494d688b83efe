#pragma once
#include <string_view>

#include "data/Enums.h"

// The game's language for the device's system language ("ko", "pt_br", "zh_tw", "nl_be"): the
// languages the game has texts for map to their own, Chinese by its script or region (Simplified for
// "cn", "sg" and "hans", Traditional otherwise), every other language to English.
namespace DeviceLanguage {
eLanguage Map(std::string_view deviceLanguage);
}
