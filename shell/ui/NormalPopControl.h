#pragma once
#include <memory>

#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/PopupControl.h"

namespace engine {
class Text;
}

// The generic confirmation popup (NORMALPOP, BIGPOP): a title, a text and either an OK button (a
// notice) or Yes and No buttons (a choice). Its layout names the buttons "btn_OK", "btn_Yes", "btn_No"
// and "btn_Cancel", each with a child text as its label, and the texts "TitleName" and "Info".
class NormalPopControl : public PopupControl {
  public:
    engine::NodeHandle btn_OK;
    engine::NodeHandle btn_Yes;
    engine::NodeHandle btn_No;
    engine::NodeHandle btn_Cancel;
    engine::ComponentRef<engine::Text> m_tTitleName;
    engine::ComponentRef<engine::Text> m_tInfo;
    // The label last written.
    engine::ComponentRef<engine::Text> BtnText;

    // Shows OK for a notice, Yes and No for a choice, writes the labels the record gives, the title and
    // the text, and brings the popup in.
    void initPopUp(std::shared_ptr<PopupData> data) override;

  protected:
    void Awake() override;
};
