#include "engine/backend/Application.h"

#include <algorithm>

namespace engine {

Application& Application::Instance() {
    // Never destroyed: objects that other singletons tear down at exit (a scene still loaded when the
    // program ends) unsubscribe from here in their destructors, whatever the order of destruction.
    static Application* const instance = new Application();
    return *instance;
}

void Application::ResetForTests() {
    Instance() = Application();
}

template <class L, class... Args>
void Application::CallAll(const std::vector<Entry<L>>& entries, Args... args) {
    // A copy, so that a listener may add or remove listeners (a screen closing itself) during the call.
    const std::vector<Entry<L>> snapshot = entries;
    for (const Entry<L>& entry : snapshot)
        if (entry.listener) entry.listener(args...);
}

int Application::AddPauseListener(PauseListener listener) {
    pauseListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Application::RemovePauseListener(int id) {
    std::erase_if(pauseListeners_, [id](const auto& entry) { return entry.id == id; });
}

void Application::NotifyPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    CallAll(pauseListeners_, paused);
}

int Application::AddResizeListener(ResizeListener listener) {
    resizeListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Application::RemoveResizeListener(int id) {
    std::erase_if(resizeListeners_, [id](const auto& entry) { return entry.id == id; });
}

void Application::NotifyResize(int width, int height) {
    CallAll(resizeListeners_, width, height);
}

}  // namespace engine
