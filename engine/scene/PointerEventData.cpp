/*
 * Formats a pointer event into a fixed stack buffer.
 */
#include "engine/scene/PointerEventData.h"

#include <cstdio>

namespace engine {

std::string PointerEventData::ToString() const {
    char buffer[96];
    // Text past 95 characters is cut, still null-terminated.
    std::snprintf(buffer, sizeof buffer, "pointerId: %d position: (%.1f, %.1f)", pointerId,
                  static_cast<double>(position.x), static_cast<double>(position.y));
    return buffer;
}

}  // namespace engine
