/*
 * Feeds hand-built SDL events to SdlEventMapper and checks what reaches the engine. Mouse, finger,
 * wheel and key events are read back from the shared Input, window events either as the Action
 * that Handle returns or as calls to the pause listeners of the shared Application. The fixture
 * resets both singletons around each test, since state left in them would carry over to the next
 * one. No SDL window is opened; the sizes given in SetUp take its place.
 */
#include "engine/backend/sdl/SdlEventMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Application.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

class SdlEventMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        Application::ResetForTests();
        // A high-density window: 1024 x 640 points drawn on 2048 x 1280 pixels.
        mapper.SetSizes(1024, 640, 2048, 1280);
    }
    void TearDown() override {
        Input::ResetForTests();
        Application::ResetForTests();
    }

    // One call stands for one whole frame: the event is handled first, then BeginFrame makes it
    // visible to the queries. A second Send therefore starts a new frame, and states such as
    // GetKeyDown must be checked before it.
    SdlEventMapper::Action Send(SDL_Event event) {
        SdlEventMapper::Action action = mapper.Handle(event);
        Input::Instance().BeginFrame();
        return action;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        // Zeroing the event leaves button.which at 0, so it does not carry SDL_TOUCH_MOUSEID and
        // counts as a real mouse.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1 with y running down, not
    // in points as for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the keycode is filled in, not the scancode, so the mapping under test has to go by the
    // keycode.
    static SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    SdlEventMapper mapper;
};

TEST_F(SdlEventMapperTest, TheLeftButtonIsFingerZeroInDrawablePixelsFromTheLowerLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    const Input& input = Input::Instance();
    ASSERT_EQ(input.TouchCount(), 1u);
    const Touch& touch = input.GetTouch(0);
    EXPECT_EQ(touch.fingerId, Input::kMouseFinger);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_TRUE(touch.fromMouse);
    // Points become pixels by 2048 / 1024 = 2, so x is 100 * 2 = 200. For y, 40 * 2 = 80 is
    // measured from the top and turns into 1280 - 80 = 1200 from the bottom.
    EXPECT_FLOAT_EQ(touch.position.x, 200.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 1280.0f - 80.0f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Send(Mouse(SDL_MOUSEBUTTONUP, 100, 40));
    EXPECT_TRUE(Input::Instance().GetMouseButtonUp(0));
}

TEST_F(SdlEventMapperTest, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks the mouse events it makes from touches with this id. Taking them as well would
    // count one finger twice, as a touch and as the mouse.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    EXPECT_EQ(Input::Instance().TouchCount(), 0u);
}

TEST_F(SdlEventMapperTest, TouchesAreFingersFromOneInTheOrderTheyComeDown) {
    Send(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 502, 0.75f, 0.0f));
    const Input& input = Input::Instance();
    ASSERT_NE(input.FindTouch(1), nullptr);
    ASSERT_NE(input.FindTouch(2), nullptr);
    // x is 0.25 * 2048 = 512 and y is (1 - 0.5) * 1280 = 640. The second finger, at y 0 on the top
    // edge, lands at 1280.
    EXPECT_FLOAT_EQ(input.FindTouch(1)->position.x, 512.0f);
    EXPECT_FLOAT_EQ(input.FindTouch(1)->position.y, 640.0f);
    EXPECT_FLOAT_EQ(input.FindTouch(2)->position.y, 1280.0f);
    // The first finger lifts; a new one takes the free number 1 while the second keeps 2.
    Send(Finger(SDL_FINGERUP, 501, 0.25f, 0.5f));
    EXPECT_EQ(mapper.FingerCount(), 1u);
    Send(Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f));
    // The Began phase shows that number 1 is a new touch and not the lifted one carried on.
    EXPECT_EQ(Input::Instance().FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(mapper.FingerCount(), 2u);
}

TEST_F(SdlEventMapperTest, AMoveOfAnUnknownFingerIsIgnored) {
    Send(Finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f));
    EXPECT_EQ(Input::Instance().TouchCount(), 0u);
    EXPECT_EQ(mapper.FingerCount(), 0u);
}

TEST_F(SdlEventMapperTest, TheWheelGoesInAsSteps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only preciseY is set and the whole-number y stays 0, so the expected value can only come
    // from the precise field.
    e.wheel.preciseY = -2.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Send(e);
    EXPECT_FLOAT_EQ(Input::Instance().MouseScrollDelta().y, -2.0f);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(e);
    // Flipped direction turns -2 into 2. It also shows that the delta belongs to one frame: added
    // to the -2 before it, the result would be 0.
    EXPECT_FLOAT_EQ(Input::Instance().MouseScrollDelta().y, 2.0f);
}

// Pairs an SDL keycode with the character code that GetKeyDown is asked for; keypad digits share
// the code of the main row.
struct KeyCase {
    SDL_Keycode key;
    int name;
};

class SdlEventMapperKeyTest : public SdlEventMapperTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlEventMapperKeyTest, KeysArriveByTheirCharacter) {
    Send(KeyDown(GetParam().key));
    EXPECT_TRUE(Input::Instance().GetKeyDown(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlEventMapperKeyTest,
                         ::testing::Values(KeyCase{SDLK_1, '1'}, KeyCase{SDLK_6, '6'},
                                           KeyCase{SDLK_KP_1, '1'}, KeyCase{SDLK_KP_9, '9'},
                                           KeyCase{SDLK_KP_0, '0'}, KeyCase{SDLK_q, 'q'},
                                           KeyCase{SDLK_w, 'w'}, KeyCase{SDLK_r, 'r'}, KeyCase{SDLK_d, 'd'},
                                           KeyCase{SDLK_SPACE, ' '}));

TEST_F(SdlEventMapperTest, AHeldKeyRepeatsNothing) {
    // SDL sends further key-down events with the repeat flag set while a key is held; they must
    // not look like new presses.
    Send(KeyDown(SDLK_1, true));
    EXPECT_FALSE(Input::Instance().GetKeyDown('1'));
}

TEST_F(SdlEventMapperTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    Send(KeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(Input::Instance().BackKeyDown());
    Send(KeyDown(SDLK_AC_BACK));
    EXPECT_TRUE(Input::Instance().BackKeyDown());
    // An ordinary key in the next frame shows that the back state neither lasts beyond its own
    // frame nor is set by other keys.
    Send(KeyDown(SDLK_a));
    EXPECT_FALSE(Input::Instance().BackKeyDown());
}

TEST_F(SdlEventMapperTest, WindowActions) {
    EXPECT_EQ(Send(KeyDown(SDLK_F11)), SdlEventMapper::Action::ToggleFullscreen);
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlEventMapper::Action::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), SdlEventMapper::Action::Quit);
}

TEST_F(SdlEventMapperTest, FocusLostPausesTheApplicationOnce) {
    std::vector<bool> heard;
    Application::Instance().AddPauseListener([&heard](bool paused) { heard.push_back(paused); });
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    // The application is already paused by the focus loss, so going to the background must not
    // call the listener again: one true, then one false on the return.
    Send(background);
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SdlEventMapperTest, AMinimisedWindowPausesTheApplicationAsAFocusLossDoes) {
    std::vector<bool> heard;
    Application::Instance().AddPauseListener([&heard](bool paused) { heard.push_back(paused); });
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // the loss of focus that usually comes with it: no change
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
