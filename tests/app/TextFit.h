#pragma once
// The fit check of the screens' texts in every language: each shown text, laid out as the painter lays
// it out (wrapped at its box's width, with the real fonts of the chosen language), must fit its box.
#include <SDL.h>

#include <memory>
#include <string>

#include "data/Enums.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextRenderer.h"

namespace engine {
class Node;
}

namespace apptest {

// Best fit may shrink a text to this part of its size, no further.
constexpr float kLeastFitScale = 0.75f;

class TextFitBench {
  public:
    // Needs SDL's video initialised (an offscreen software renderer draws nothing visible).
    TextFitBench();
    ~TextFitBench();
    TextFitBench(const TextFitBench&) = delete;
    TextFitBench& operator=(const TextFitBench&) = delete;

    bool ready() const { return m_pRenderer != nullptr; }
    // Loads the language's texts into the game's tables and its fonts into the layout.
    bool SetLanguage(eLanguage language);
    // Every active, non-empty text under `root` checked (failures are test failures naming the language,
    // `where`, the node and the text); returns how many were checked.
    int Check(const engine::Node& root, const std::string& where);

  private:
    SDL_Surface* m_pSurface = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    engine::FontLibrary m_Fonts;
    std::unique_ptr<engine::TextRenderer> m_pLayout;
    eLanguage m_Language = eLanguage::en;
};

}  // namespace apptest
