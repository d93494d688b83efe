#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// What happens to the application as a whole: going to the background and back (on the desktop, the
// window losing and regaining focus), and the window changing shape. The game subscribes here the way a
// mobile game hears "application pause": it saves, pauses the battle or mutes the music. Listeners are
// called in the order they were added, on the main thread, between frames.
class Application {
  public:
    using PauseListener = std::function<void(bool paused)>;
    using ResizeListener = std::function<void(int width, int height)>;

    static Application& Instance();
    // No listeners, not paused.
    static void ResetForTests();

    // Returns an id for RemovePauseListener.
    int AddPauseListener(PauseListener listener);
    void RemovePauseListener(int id);
    // Called by the backend. Only a change is passed on: two focus losses in a row pause once.
    void NotifyPause(bool paused);
    bool Paused() const { return paused_; }

    int AddResizeListener(ResizeListener listener);
    void RemoveResizeListener(int id);
    // Called by the backend after engine::Screen took the new size (window pixels).
    void NotifyResize(int width, int height);

  private:
    template <class L>
    struct Entry {
        int id = 0;
        L listener;
    };
    template <class L, class... Args>
    static void CallAll(const std::vector<Entry<L>>& entries, Args... args);

    std::vector<Entry<PauseListener>> pauseListeners_;
    std::vector<Entry<ResizeListener>> resizeListeners_;
    int nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
