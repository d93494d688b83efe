#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/GameLoop.h"
#include "engine/backend/ScriptRunner.h"
#include "engine/backend/sdl/SdlEventMapper.h"
#include "engine/render/DrawList.h"
#include "engine/ui/DrawListBuilder.h"

namespace engine {

class DrawListPainter;
class FontLibrary;

struct SdlOptions {
    std::string title = "Lanehold";
    // The window's size in points (before high-DPI scaling).
    int width = 1024;
    int height = 640;
    bool fullscreen = false;
    // Opens the sound device (falling back to silence when there is none).
    bool audio = true;
    // The language whose font chain draws the texts.
    std::string language = "en";
    // Display frames per second the loop paces itself to (vsync permitting).
    int framesPerSecond = 60;
    // With a screenshot file: the picture of the window is written after `frames` display frames and
    // Run returns. Without one, `frames` > 0 stops the loop after that many frames.
    std::filesystem::path screenshot;
    int frames = 0;
    // Every display frame advances the game by exactly 1 / framesPerSecond instead of the real time
    // that passed, and the loop does not wait for the display: a run of a set frame count then shows
    // the same picture on every machine.
    bool fixedFrameTime = false;
    // Time each display frame may spend rasterising pictures ahead of their first drawing (the
    // screens of InterfaceWarmup), so the logo stays smooth. With a fixed frame time a count of
    // pictures per frame is the budget instead, so the pictures of a run do not depend on the machine.
    // Pictures of more pixels than preparePixels, which take longer than the budget to make, wait for
    // a frame of a still picture (InterfaceWarmup::StillPicture), which may take up to stillSeconds.
    // Script runs step with the counted budget too.
    double prepareSeconds = 0.006;
    std::size_t preparePixels = 256u * 1024u;
    double stillSeconds = 0.1;
    int preparePerFixedFrame = 6;
};

// The windowed game: an SDL window (resizable, high-DPI aware, windowed or desktop fullscreen, F11
// switches), its renderer, the fonts, the sound device, and the frame loop. Every display frame it
// takes the window's events into the engine's input, runs the logic steps that are due on real time
// (GameLoop), builds the draw list and paints it. engine::Screen follows the drawable's pixel size, so
// the canvases lay themselves out for every resize. Under SDL_VIDEODRIVER=offscreen (or dummy) the
// software renderer is used, so screenshots work without a display.
class SdlBackend {
  public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False, with Error() set, when SDL or the window cannot start.
    bool Open(const SdlOptions& options);
    const std::string& Error() const { return error_; }

    // Runs display frames until the window closes, the game asks to quit, or the frame count of the
    // options is reached (writing the screenshot then). Returns 0, or 1 when the screenshot failed.
    int Run();
    // Drives the window from a script (see ScriptRunner): each step of the script is one logic step and
    // one drawn frame; `screenshot FILE` writes the window. The exit status of ScriptRunner::RunFile.
    int RunScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                  const ScriptRunner::Setup& setup = {});
    // A plain screen saying what went wrong, until the window is closed (or, in a run of a set frame
    // count, for that many frames, writing the screenshot). For errors that stop the game.
    void ShowError(const std::string& title, const std::string& message);
    // One display frame after `realSeconds` of real time; false once the game should end.
    bool Frame(double realSeconds);
    // Builds and paints the draw list again without stepping the game (a test that hides an object
    // compares the two pictures).
    void Redraw();
    // What the last frame painted (before it was presented), as RGBA rows from the top, opaque.
    bool ReadPixels(std::vector<std::uint8_t>& pixels, int& width, int& height, std::string& error);
    // Writes what the last frame painted (before it was presented) as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

    // Seconds spent building and painting the draw list: the last frame's, and the sum over all frames.
    double LastDrawSeconds() const { return lastDrawSeconds_; }
    double TotalDrawSeconds() const { return totalDrawSeconds_; }
    double LongestDrawSeconds() const { return longestDrawSeconds_; }

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);
    // Re-reads the window and drawable sizes into engine::Screen and the event mapper.
    void UpdateSizes();

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    FontLibrary& Fonts() { return *fonts_; }
    DrawListPainter& Painter() { return *painter_; }
    GameLoop& Loop() { return loop_; }
    SdlEventMapper& Events() { return events_; }
    const DrawList& LastDrawList() const { return list_; }
    std::uint64_t FramesDrawn() const { return frames_; }
    // The renderer in use ("software", "opengl", ...).
    std::string RendererName() const;

  private:
    void Close();
    // Events into the engine's input; false when the window was closed.
    bool PollEvents();
    // Hands the links the game opened since the last frame to the system's browser.
    void OpenNewLinks();
    // Rasterises some of the warm-up's pictures within the frame's budget; `counted`: a count of
    // pictures is the budget (frames that must look the same on every machine).
    void PrepareAhead(bool counted);

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<DrawListPainter> painter_;
    GameLoop loop_;
    SdlEventMapper events_;
    DrawListBuilder builder_;
    DrawList list_;
    std::string error_;
    std::uint64_t frames_ = 0;
    double lastDrawSeconds_ = 0.0;
    double totalDrawSeconds_ = 0.0;
    double longestDrawSeconds_ = 0.0;
    bool fullscreen_ = false;
    bool audioOpened_ = false;
    bool videoStarted_ = false;
    std::size_t linksOpened_ = 0;
};

}  // namespace engine
