/*
 * Keeps the parsed runs in step with the string and the rich text flag, so that Fill can hand them
 * to a draw command without parsing.
 */
#include "engine/ui/Text.h"

#include "engine/render/DrawCommand.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Reparse();
}

void Text::SetRichText(bool rich) {
    if (rich == richText_) return;
    richText_ = rich;
    Reparse();
}

void Text::Reparse() {
    if (richText_) {
        TextMarkup::Parse(text_, runs_);
        return;
    }
    // Without markup a non-empty text is one uncoloured run.
    runs_.resize(text_.empty() ? 0 : 1);
    if (!text_.empty()) runs_[0] = TextRun{text_, false, {}};
}

void Text::Fill(DrawCommand& command) const {
    command.kind = DrawKind::Text;
    command.color = GetColor();
    command.rect = Rect().GetRect();
    // The command points at this object's runs, so it must be used before the text changes or goes
    // away.
    command.runs = &runs_;
    command.fontSize = fontSize_;
    command.alignment = alignment_;
    command.bold = bold_;
}

}  // namespace engine
