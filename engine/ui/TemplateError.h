#pragma once
#include <string>

#include "engine/core/ResourceError.h"

namespace engine {

// A template that cannot be used: bad JSON, an unknown component kind, a missing or bad field. The
// message names the template, the node path from the template's root and, where they apply, the
// component and key:
//   UI/Popup/NORMALPOP: node "NORMALPOP/Panel/btn_OK/Label": component "Text": key "fontSize": expected a
//   number
// A node that came from a prefab says so after its path: (prefab UI/Common/ButtonGold).
class TemplateError : public ResourceError {
  public:
    TemplateError(const std::string& resourcePath, const std::filesystem::path& filePath,
                  std::string nodePath, const std::string& prefab, std::string component, std::string key,
                  const std::string& problem);

    const std::string& NodePath() const { return nodePath_; }
    const std::string& Component() const { return component_; }
    const std::string& Key() const { return key_; }

  private:
    std::string nodePath_;
    std::string component_;
    std::string key_;
};

}  // namespace engine
