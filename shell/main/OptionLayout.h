#pragma once
#include <string>
#include <string_view>

namespace engine {
class Node;
class Text;
}  // namespace engine

// Finding and filling the named texts of the shell screens' layouts (options, about, how to play,
// intro, language).
namespace OptionLayout {

// The text on the node of that name at or below `root`; nullptr when the layout has none.
engine::Text* TextAt(engine::Node& root, std::string_view name);
// Sets it when the layout has it.
void SetText(engine::Node& root, std::string_view name, std::string text);

}  // namespace OptionLayout
