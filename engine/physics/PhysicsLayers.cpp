/*
 * Keeps a table of 32 layer names in which a slot's index is the layer number and an empty string
 * marks an unnamed slot. Define and Add fill slots, and both search the table first so that two
 * layers cannot share a name. The mask functions turn each name into a number through the same
 * search, then into a bit. Instance holds the shared table, which starts with the constructor's
 * two names.
 */
#include "engine/physics/PhysicsLayers.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

PhysicsLayers& PhysicsLayers::Instance() {
    static PhysicsLayers instance;
    return instance;
}

void PhysicsLayers::ResetForTests() {
    // Assigns into the existing object, so references obtained from Instance stay usable.
    Instance() = PhysicsLayers();
}

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
    names_[kUI] = "UI";
}

void PhysicsLayers::Define(int index, std::string name) {
    if (index < 0 || index >= kCount)
        throw std::invalid_argument("physics layer " + std::to_string(index) + " for \"" + name +
                                    "\" is outside 0 to " + std::to_string(kCount - 1));
    if (name.empty()) throw std::invalid_argument("physics layer " + std::to_string(index) + " needs a name");
    const auto slot = static_cast<std::size_t>(index);
    // Must come before the check for a taken slot, or repeating the same definition would throw.
    if (names_[slot] == name) return;
    if (!names_[slot].empty())
        throw std::invalid_argument("physics layer " + std::to_string(index) + " is \"" + names_[slot] +
                                    "\" already; cannot name it \"" + name + "\"");
    const int other = NameToLayer(name);
    if (other >= 0)
        throw std::invalid_argument("physics layer name \"" + name + "\" is layer " + std::to_string(other) +
                                    " already; cannot give it to layer " + std::to_string(index));
    names_[slot] = std::move(name);
}

int PhysicsLayers::Add(std::string name) {
    if (name.empty()) throw std::invalid_argument("a physics layer needs a name");
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    for (int index = kFirstUserLayer; index < kCount; ++index) {
        if (!names_[static_cast<std::size_t>(index)].empty()) continue;
        names_[static_cast<std::size_t>(index)] = std::move(name);
        return index;
    }
    throw std::invalid_argument("no free physics layer for \"" + name + "\"");
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them, layer 1 in a fresh table.
    if (name.empty()) return -1;
    for (int index = 0; index < kCount; ++index)
        if (names_[static_cast<std::size_t>(index)] == name) return index;
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) const {
    if (layer < 0 || layer >= kCount) return {};
    // The view points into the table and holds only while that slot's string is unchanged.
    return names_[static_cast<std::size_t>(layer)];
}

int PhysicsLayers::MaskOfName(std::string_view name) const {
    const int layer = NameToLayer(name);
    if (layer < 0) Log::Debug("PhysicsLayers: no layer is named \"" + std::string(name) + "\"");
    // An unknown name arrives here as -1, for which MaskOf gives 0.
    return MaskOf(layer);
}

int PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    int mask = 0;
    for (std::string_view name : names) mask |= MaskOfName(name);
    return mask;
}

int PhysicsLayers::GetMask(const std::vector<std::string>& names) const {
    int mask = 0;
    for (const std::string& name : names) mask |= MaskOfName(name);
    return mask;
}

}  // namespace engine
