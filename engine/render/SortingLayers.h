#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers, back to front. Renderers name their layer; the draw order compares the
// layers' positions in this list. The list is the resource "Settings/SortingLayers"
// ({"layers": ["Default", ...]}), read on first use; without it only "Default" exists. "Default" is
// always layer 0, wherever the list puts it, as renderers start there.
class SortingLayers {
  public:
    static SortingLayers& Instance();
    // Forgets the list; the next use reads the resource again.
    static void ResetForTests();

    // Position of the layer in the list (0 is drawn first); -1 for a name that is not a layer.
    int IndexOf(std::string_view name);
    const std::vector<std::string>& Names();
    // Replaces the list (tools and tests). "Default" always becomes layer 0, as renderers start there.
    void SetLayers(std::vector<std::string> names);

    static constexpr const char* kDefault = "Default";

  private:
    void EnsureLoaded();

    std::vector<std::string> names_;
    bool loaded_ = false;
};

}  // namespace engine
