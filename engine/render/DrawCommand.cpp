/*
 * Orders keys field by field; a later field counts only when all earlier ones are equal.
 */
#include "engine/render/DrawCommand.h"

#include <tuple>

namespace engine {

bool DrawSortKey::operator<(const DrawSortKey& o) const {
    return std::tie(space, layer, order, sequence, innerLayer, innerOrder, innerSequence) <
           std::tie(o.space, o.layer, o.order, o.sequence, o.innerLayer, o.innerOrder, o.innerSequence);
}

}  // namespace engine
