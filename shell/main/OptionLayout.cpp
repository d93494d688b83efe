/*
 * Finds a label by node name and fills it; a name the layout lacks is skipped, so callers need no
 * check of their own.
 */
#include "shell/main/OptionLayout.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace OptionLayout {

engine::Text* TextAt(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<engine::Text>() : nullptr;
}

void SetText(engine::Node& root, std::string_view name, std::string text) {
    if (engine::Text* label = TextAt(root, name)) label->SetText(std::move(text));
}

}  // namespace OptionLayout
