#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Application.h"
#include "engine/backend/PngWriter.h"
#include "engine/backend/sdl/DrawListPainter.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/InterfaceWarmup.h"

namespace engine {
namespace {

// A frame that took longer than this (a stall, a debugger) counts as this long, so the game does not
// try to catch up on seconds it never showed.
constexpr double kLongestFrame = 0.25;

// SDL names a current driver only once video has started, so Open asks this after
// SDL_InitSubSystem.
bool HeadlessVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Sees the hint whether Open set it for a headless driver or it came from outside, such as the
// environment.
bool SoftwareRendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && std::strcmp(driver, "software") == 0;
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    Close();
}

// Goes from user to used: the painter refers to the fonts and the renderer, and the renderer
// belongs to the window. Handles and flags are reset on the way, so it also serves a half-finished
// Open and may be called twice.
void SdlBackend::Close() {
    if (painter_) Animator::SetFramesDrawn(false);
    painter_.reset();
    fonts_.reset();
    if (audioOpened_) {
        // The mixer backend closes the device; the game's channels stay, on the silent backend.
        AudioSystem::Instance().SetBackend(nullptr);
        audioOpened_ = false;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

bool SdlBackend::Open(const SdlOptions& options) {
    Close();
    options_ = options;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    if (HeadlessVideoDriver()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The software renderer draws into the window's own surface; left to itself SDL would present that
    // surface through an OpenGL texture (on Mesa's llvmpipe, threads that take the CPU the game needs).
    if (SoftwareRendererAsked()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    fullscreen_ = options.fullscreen;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A player watching a battle touches nothing for minutes: the screen must not blank meanwhile.
    SDL_DisableScreenSaver();
    linksOpened_ = Platform::Instance().OpenedUrls().size();
    Log::Info("video: " + std::string(SDL_GetCurrentVideoDriver()) + ", renderer " + RendererName());

    fonts_ = std::make_unique<FontLibrary>();
    fonts_->SetLanguage(options.language);
    painter_ = std::make_unique<DrawListPainter>(renderer_, *fonts_);
    // Every step's frame is drawn from now on: animators that pose only for drawing pose every step.
    Animator::SetFramesDrawn(true);
    UpdateSizes();

    if (options.audio) {
        if (auto mixer = SdlMixerAudioBackend::Open()) {
            AudioSystem::Instance().SetBackend(std::move(mixer));
            audioOpened_ = true;
        }
    }
    return true;
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

void SdlBackend::UpdateSizes() {
    if (!window_ || !renderer_) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    events_.SetSizes(ww, wh, pw, ph);
    Screen& screen = Screen::Instance();
    if (pw > 0 && ph > 0 && (screen.Width() != pw || screen.Height() != ph)) {
        screen.SetSize(pw, ph);
        Application::Instance().NotifyResize(pw, ph);
        // What was made ahead is for the old size (it stays cached until crowded out); the screens are
        // made ahead again at the new one.
        InterfaceWarmup::Instance().Restart();
        if (painter_) {
            painter_->ClearPrepares();
            painter_->ResetPreparedBytes();
        }
    }
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    // The flag follows only when SDL accepts the change, so the next toggle starts from the true
    // state.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    } else {
        Log::Warning(std::string("video: cannot change fullscreen: ") + SDL_GetError());
    }
    UpdateSizes();
}

void SdlBackend::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlBackend::PollEvents() {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) {
        switch (events_.Handle(event)) {
            case SdlEventMapper::Action::Quit:
                quit = true;
                break;
            case SdlEventMapper::Action::ToggleFullscreen:
                SetFullscreen(!fullscreen_);
                break;
            case SdlEventMapper::Action::Resized:
                UpdateSizes();
                break;
            case SdlEventMapper::Action::None:
                break;
        }
    }
    if (quit) return false;
    // The drawable may change without an event (moving to a screen of another density).
    UpdateSizes();
    return true;
}

void SdlBackend::OpenNewLinks() {
    const std::vector<std::string>& links = Platform::Instance().OpenedUrls();
    for (; linksOpened_ < links.size(); ++linksOpened_) {
        // Platform accepted only http(s) links without spaces or control characters. No browser is
        // started from an offscreen run (tests, screenshots).
        if (HeadlessVideoDriver()) continue;
        if (SDL_OpenURL(links[linksOpened_].c_str()) != 0)
            Log::Warning("cannot open " + links[linksOpened_] + " in a browser: " + SDL_GetError());
    }
}

bool SdlBackend::Frame(double realSeconds) {
    if (!PollEvents()) return false;
    loop_.AdvanceRealTime(std::clamp(realSeconds, 0.0, kLongestFrame));
    OpenNewLinks();
    if (Platform::Instance().QuitRequested()) return false;

    Redraw();
    totalDrawSeconds_ += lastDrawSeconds_;
    longestDrawSeconds_ = std::max(longestDrawSeconds_, lastDrawSeconds_);
    ++frames_;
    PrepareAhead(options_.fixedFrameTime);
    return true;
}

void SdlBackend::PrepareAhead(bool counted) {
    if (!painter_) return;
    InterfaceWarmup& warmup = InterfaceWarmup::Instance();
    // The cache is bounded; the warm-up makes at most three quarters of it, so what it made is not
    // crowded out by what the screens shown meanwhile need. After a resize the pictures of the old size
    // are the least recently used, and go first.
    if (painter_->PreparedBytes() > SpriteTextureCache::kMaxBytes / 4 * 3) {
        if (!warmup.Done() || painter_->PendingPrepares() > 0)
            Log::Info(
                "warm-up: its share of the picture cache is used; the other screens are made when they open");
        warmup.Stop();
        painter_->ClearPrepares();
        return;
    }
    // One screen is staged when the last one's pictures are all made: staging costs a template copy.
    if (painter_->PendingSmallPrepares() == 0 && !warmup.Done())
        warmup.StageNext([this](const DrawCommand& command, std::shared_ptr<const Sprite> sprite) {
            painter_->Prepare(command, std::move(sprite));
        });
    if (painter_->PendingPrepares() == 0) return;
    if (counted)
        painter_->PrepareQueued(1e9, static_cast<std::size_t>(std::max(options_.preparePerFixedFrame, 1)));
    else if (warmup.StillPicture())
        painter_->PrepareQueued(options_.stillSeconds);
    else
        painter_->PrepareQueued(options_.prepareSeconds, DrawListPainter::kAnyPixels, options_.preparePixels);
}

// Measures building and painting together, without presenting. Only Frame adds the result to the
// totals, so a redraw from elsewhere does not change them.
void SdlBackend::Redraw() {
    if (!painter_) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    builder_.Build(list_);
    painter_->Paint(list_);
    lastDrawSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::ReadPixels(std::vector<std::uint8_t>& pixels, int& w, int& h, std::string& error) {
    w = h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "no window to take a picture of";
        return false;
    }
    // Four bytes per pixel with no padding between rows, matching the pitch of w * 4 below:
    // 640x480 takes 1228800 bytes.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    // The window has no transparency; whatever alpha the back buffer kept means nothing.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return true;
}

bool SdlBackend::Screenshot(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h, error)) return false;
    if (!PngWriter::WriteFile(file, w, h, pixels)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Returns 0 on a normal end and 1 when the requested screenshot fails. A frame rate below 1 is
// taken as 1, which avoids dividing by zero.
int SdlBackend::Run() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double frameSeconds = 1.0 / std::max(options_.framesPerSecond, 1);
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0.0;
    while (true) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // With fixed frame time each frame advances the game by the same amount however long it
        // took, so at 60 frames per second always by 1/60 second.
        elapsed = options_.fixedFrameTime
                      ? frameSeconds
                      : static_cast<double>(start - last) / static_cast<double>(frequency);
        last = start;
        if (!Frame(elapsed)) return 0;
        // The picture is taken before presenting, because the back buffer's contents are undefined
        // afterwards. A frame limit of zero or less means no limit.
        if (options_.frames > 0 && frames_ >= static_cast<std::uint64_t>(options_.frames)) {
            if (options_.screenshot.empty()) return 0;
            std::string error;
            if (!Screenshot(options_.screenshot, error)) {
                Log::Error("screenshot: " + error);
                error_ = error;
                return 1;
            }
            return 0;
        }
        SDL_RenderPresent(renderer_);
        // With fixed frame time there is no waiting here, so frames follow as fast as they can be
        // made and presented.
        if (options_.fixedFrameTime) continue;
        // Vsync paces most displays; this keeps the pace where it does not (offscreen, some X servers).
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        // The cast drops the fraction: at 60 frames per second with 5 ms spent, 11.67 ms remain
        // and the wait is 11.
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
    }
}

int SdlBackend::RunScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                          const ScriptRunner::Setup& setup) {
    bool closed = false;
    auto step = [this, &closed](std::uint64_t steps) {
        for (std::uint64_t i = 0; i < steps && !closed; ++i) {
            if (!PollEvents()) {
                closed = true;
                break;
            }
            loop_.RunSteps(1);
            OpenNewLinks();
            Redraw();
            ++frames_;
            PrepareAhead(true);
            SDL_RenderPresent(renderer_);
            if (Platform::Instance().QuitRequested()) break;
        }
    };
    ScriptRunner runner(out, step, [this](const std::string& name, std::string& error) {
        // What the game shows now, not what the last present left in the back buffer.
        Redraw();
        return Screenshot(name, error);
    });
    runner.SetFullscreenKey([this] { SetFullscreen(!fullscreen_); });
    // Closing the window or the game quitting ends the script where it is.
    runner.SetStopWhen([&closed] { return closed || Platform::Instance().QuitRequested(); });
    if (setup) setup(runner);
    return runner.RunFile(file, err);
}

void SdlBackend::ShowError(const std::string& title, const std::string& message) {
    if (!renderer_) return;
    TextRenderer text(renderer_, *fonts_);
    std::uint64_t frames = 0;
    while (PollEvents()) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_SetRenderDrawColor(renderer_, 38, 24, 16, 255);
        SDL_RenderClear(renderer_);
        const float scale = std::max(0.5f, static_cast<float>(h) / 640.0f);
        const int margin = static_cast<int>(48 * scale);
        int y = margin;
        auto draw = [&](const std::string& line, int size, bool bold, Color color) {
            TextStyle style;
            style.pixelSize = static_cast<int>(static_cast<float>(size) * scale);
            style.bold = bold;
            style.color = color;
            style.wrapWidth = static_cast<float>(w - 2 * margin);
            const TextRenderer::Block* block = text.Render({TextRun{line, false, {}}}, style);
            if (!block) return;
            SDL_Rect dst{margin, y, block->width, block->height};
            SDL_RenderCopy(renderer_, block->texture, nullptr, &dst);
            y += block->height + static_cast<int>(24 * scale);
        };
        draw(title, 34, true, Color{0.96f, 0.86f, 0.48f, 1.0f});
        draw(message, 22, false, Color{1.0f, 0.96f, 0.88f, 1.0f});
        draw("Close the window to quit.", 18, false, Color{0.8f, 0.72f, 0.6f, 1.0f});
        ++frames;
        if (options_.frames > 0 && frames >= static_cast<std::uint64_t>(options_.frames)) {
            if (!options_.screenshot.empty()) {
                std::string error;
                if (!Screenshot(options_.screenshot, error)) Log::Error("screenshot: " + error);
            }
            return;
        }
        SDL_RenderPresent(renderer_);
        SDL_Delay(33);
    }
}

}  // namespace engine
