#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of the 32 physics layers a node's `layer` number can take, and layer masks built from
// names. The engine names "Default" (0) and "UI" (5); the game names its own ("ALLIANCE", "ENEMY",
// "BASEALLIANCE", "BASEENEMY", ...) at start-up, before templates that use them are loaded.
class PhysicsLayers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    // Layers below this are the engine's; Add() starts here.
    static constexpr int kFirstUserLayer = 8;
    // Every layer.
    static constexpr int kAllLayers = -1;

    static PhysicsLayers& Instance();
    // Back to the engine's own two names.
    static void ResetForTests();

    PhysicsLayers();

    // Names layer `index`. Naming a layer again with the name it has is allowed; otherwise throws
    // std::invalid_argument for an index outside 0..31, an empty name, a layer that has another name or
    // a name that another layer has.
    void Define(int index, std::string name);
    // Names the lowest unnamed layer from kFirstUserLayer on and returns it; a name already defined
    // returns its layer. Throws std::invalid_argument for an empty name or when every layer is named.
    int Add(std::string name);

    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;

    // The bits of the named layers. Names no layer has add nothing (and are logged), as a mask that
    // silently matched everything would be worse than one that matches too little.
    int GetMask(std::initializer_list<std::string_view> names) const;
    int GetMask(const std::vector<std::string>& names) const;
    // The bit of one layer; 0 outside 0..31. In line: every line cast asks it of most colliders.
    static int MaskOf(int layer) {
        if (layer < 0 || layer >= kCount) return 0;
        return static_cast<int>(1u << static_cast<unsigned>(layer));
    }
    static bool InMask(int layer, int mask) { return (MaskOf(layer) & mask) != 0; }

  private:
    int MaskOfName(std::string_view name) const;

    std::array<std::string, kCount> names_;
};

}  // namespace engine
