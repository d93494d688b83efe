/*
 * Measures a screen's texts off screen and turns a bad fit into a test failure. SetLanguage
 * switches the tables, the fonts and the layout together; Check then walks the node tree and
 * compares each laid-out block with its RectTransform. Call SetLanguage before the screen fills
 * its texts, since Check measures the strings the nodes already hold.
 */
#include "tests/app/TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace apptest {

TextFitBench::TextFitBench() {
    // Each step runs only if the one before gave a pointer, so a failed set-up leaves m_pLayout
    // null and Check reports it.
    m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_pSurface) m_pRenderer = SDL_CreateSoftwareRenderer(m_pSurface);
    if (m_pRenderer) m_pLayout = std::make_unique<engine::TextRenderer>(m_pRenderer, m_Fonts);
}

TextFitBench::~TextFitBench() {
    // The layout's textures belong to the renderer, so they go first.
    m_pLayout.reset();
    if (m_pRenderer) SDL_DestroyRenderer(m_pRenderer);
    if (m_pSurface) SDL_FreeSurface(m_pSurface);
}

bool TextFitBench::SetLanguage(eLanguage language) {
    // A failed load returns before the language or the fonts change, so the bench keeps its old
    // state.
    if (!TextData::Instance().LoadLanguage(language)) return false;
    m_Language = language;
    m_Fonts.SetLanguage(EnumName(language));
    // Blocks laid out with the previous language's fonts must not be measured again.
    if (m_pLayout) m_pLayout->Clear();
    return true;
}

int TextFitBench::Check(const engine::Node& root, const std::string& where) {
    if (!m_pLayout) {
        ADD_FAILURE() << "no offscreen renderer: " << SDL_GetError();
        return 0;
    }
    int checked = 0;
    for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) {
        if (text->GetText().empty() || !text->Owner().ActiveInHierarchy()) continue;
        const auto* rect = text->Owner().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect box = rect->GetRect();
        engine::TextStyle style;
        style.bold = text->Bold();
        style.wrapWidth = box.width;
        // Measured at the smallest size best fit may reach: font size 30 gives 22.5, cut to 22.
        style.pixelSize =
            std::max(1, static_cast<int>(static_cast<float>(text->FontSize()) * kLeastFitScale));
        const engine::TextRenderer::Block* block = m_pLayout->Render(text->Runs(), style);
        if (!block) {
            ADD_FAILURE() << EnumName(m_Language) << " " << where << " " << text->Owner().Path()
                          << ": not laid out";
            continue;
        }
        EXPECT_LE(block->height, static_cast<int>(box.height) + 2)
            << EnumName(m_Language) << " " << where << " " << text->Owner().Path() << ": \""
            << text->GetText() << "\" needs " << block->height << " of " << box.height;
        // The last glyph of a line may reach a little past its advance.
        EXPECT_LE(block->width, static_cast<int>(box.width * 1.02f) + 2)
            << EnumName(m_Language) << " " << where << " " << text->Owner().Path() << ": \""
            << text->GetText() << "\"";
        ++checked;
    }
    return checked;
}

}  // namespace apptest
