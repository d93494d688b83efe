#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The captions of the pause panel's quit confirmation of a story battle; they are set whenever it opens,
// so they follow the language chosen last.
class QuitUi : public engine::Component {
  public:
    engine::Text* m_tTitle = nullptr;
    engine::Text* m_tInfo = nullptr;
    engine::Text* m_tYes = nullptr;
    engine::Text* m_tNo = nullptr;

    void SetCaptions();

  protected:
    // Battle-text entries of the title, the message and the yes button.
    struct Captions {
        int title;
        int info;
        int yes;
    };
    virtual Captions CaptionEntries() const { return {1, 2, 3}; }

    void OnEnable() override { SetCaptions(); }
};
