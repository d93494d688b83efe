#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
struct Sprite;
}  // namespace engine

// The parts of the battle screen that only show the battle's state: the energy gauge's fill (the
// gauge itself keeps numbers only), the background of whichever timer the mode uses. It also answers
// the application around the battle: the window losing focus pauses a battle in play, and a new window
// shape lays the battle out again (background and both cameras, in that order, as at the start).
class BattleHud : public engine::Component {
  public:
    // The toast lines' lower edge over the screen's bottom, clear of the energy gauge, and their width.
    static constexpr float kToastBottom = 196.0f;
    static constexpr float kToastWidth = 720.0f;
    // The height a toast line needs for a text, in canvas units: whole lines of the text's size
    // within the line's width (words kept whole), and a margin above and below.
    static float ToastHeight(std::string_view text, int fontSize, float width);

    engine::Image* gaugeFill = nullptr;
    engine::Image* timerBack = nullptr;
    engine::Image* endlessBack = nullptr;
    // The pause panel's quit icon takes a picture only in some modes; without one it shows this.
    engine::Image* quitIcon = nullptr;
    std::shared_ptr<const engine::Sprite> quitIconFallback;
    // The battle's toast layer; its lines grow with their texts.
    engine::Node* toastHost = nullptr;

    // A dark copy of a number drawn just behind it and a little down and right, so that it reads over
    // any picture. The copy follows the number's text (without colour markup) and visibility.
    void AddShadow(engine::Text& text);
    static constexpr std::size_t kMaxShadows = 32;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Shadowed {
        engine::Text* text = nullptr;
        engine::Text* shadow = nullptr;
    };
    void SyncShadows();

    std::array<Shadowed, kMaxShadows> shadows_{};
    std::size_t shadowCount_ = 0;
    std::string plain_;
    int pauseListener_ = 0;
    int resizeListener_ = 0;
};
