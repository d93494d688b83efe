#pragma once
#include <string>
#include <vector>

#include "engine/render/TextRun.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text in the node's rectangle. With rich text on (the default) its colour markup is parsed into
// runs when the text is set, so drawing reads ready runs. Best fit (shrinking the font to fit) is off
// unless a layout asks for it; the backend honours the flag.
class Text : public Graphic {
  public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    const std::vector<TextRun>& Runs() const { return runs_; }

    int FontSize() const { return fontSize_; }
    // Sizes below 1 become 1.
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool bestFit) { bestFit_ = bestFit; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    const std::string& Font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }

    void Fill(DrawCommand& command) const override;

  private:
    void Reparse();

    std::string text_;
    std::vector<TextRun> runs_;
    int fontSize_ = 24;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool richText_ = true;
    bool bestFit_ = false;
    bool bold_ = false;
    std::string font_ = "Default";
};

}  // namespace engine
