#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

enum Problem { kNoController, kUnknownParameter };

// Every cache line of `size` bytes from `start`, which need not begin a line.
void PrefetchRange(const void* start, std::size_t size) {
    if (size == 0) return;
    const char* bytes = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + size - 1);
}

// A renderer's colour lies within its first 64 bytes, which may straddle two cache lines. (A node's
// pose fields fill its first line, and nodes are aligned to lines.)
void PrefetchFirst64(const void* object) {
    const char* bytes = static_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 63);
}

}  // namespace

bool Animator::framesDrawn_ = false;

Animator::~Animator() { Unpend(); }

void Animator::SetFramesDrawn(bool drawn) {
    framesDrawn_ = drawn;
    if (drawn) ApplyPendingPoses();
}

std::vector<Animator*>& Animator::Pending() {
    // Room for a crowded battle's effects from the start, so that frames do not grow it.
    static std::vector<Animator*>* pending = [] {
        auto* list = new std::vector<Animator*>;
        list->reserve(1024);
        return list;
    }();
    return *pending;
}

void Animator::SetPoseWhenDrawn(bool whenDrawn) {
    poseWhenDrawn_ = whenDrawn;
    if (whenDrawn) {
        // The list is made with the animators that use it (when pools fill), not in the battle frame
        // that first leaves a pose.
        Pending();
        return;
    }
    if (pendingAt_ == kNotPending) return;
    Unpend();
    ApplyPose();
}

void Animator::Pend() {
    if (pendingAt_ != kNotPending) return;
    std::vector<Animator*>& pending = Pending();
    // Nothing may draw for a long time (a headless run never does) while effects come and go: the
    // slots they leave are closed up before the list would grow.
    if (pending.size() == pending.capacity()) {
        std::size_t kept = 0;
        for (Animator* animator : pending) {
            if (!animator) continue;
            animator->pendingAt_ = kept;
            pending[kept++] = animator;
        }
        pending.resize(kept);
    }
    pendingAt_ = pending.size();
    pending.push_back(this);
}

void Animator::Unpend() {
    if (pendingAt_ == kNotPending) return;
    Pending()[pendingAt_] = nullptr;
    pendingAt_ = kNotPending;
}

void Animator::ApplyPendingPoses() {
    std::vector<Animator*>& pending = Pending();
    // A pose may show a part whose OnEnable advances another animator: one that joins meanwhile is
    // posed in this pass too (hence the index and the size read again).
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Animator* animator = pending[i];
        if (!animator) continue;
        animator->pendingAt_ = kNotPending;
        if (animator->IsActiveAndEnabled() && !animator->Owner().IsDestroyed()) animator->ApplyPose();
    }
    pending.clear();
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (controller_) parameter_ = controller_->EntryState();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    clip_ = nullptr;
    clipTracks_ = {};
    clipHasEvents_ = false;
    time_ = 0.0;
    fresh_ = false;
    ++generation_;
    bound_ = false;
    parts_.clear();
    resting_.clear();
    reportedStates_.clear();
    parameter_ = controller_ ? controller_->EntryState() : 0;
    if (awake_ && IsActiveAndEnabled()) Ready();
}

void Animator::SetSpeed(float speed) {
    speed_ = (std::isfinite(speed) && speed > 0.0f) ? speed : 0.0f;
}

// ---- Parameter and clip changes ----

void Animator::SetInteger(std::string_view name, int value) {
    if (!Ready()) {
        if (awake_ && !controller_ && FirstTime(reportedProblems_, kNoController))
            Log::Debug("Animator on '" + Owner().Path() + "': no controller, \"" + std::string(name) +
                       "\" not set");
        return;
    }
    if (name != controller_->Parameter()) {
        if (FirstTime(reportedProblems_, kUnknownParameter))
            Log::Debug("Animator on '" + Owner().Path() + "': controller '" + controller_->Path() +
                       "' has no parameter \"" + std::string(name) + "\"");
        return;
    }
    if (value == parameter_) return;
    parameter_ = value;
    const AnimationClip* clip = controller_->FindClip(value);
    if (!clip) {
        if (FirstTime(reportedStates_, value))
            Log::Debug("Animator on '" + Owner().Path() + "': controller '" + controller_->Path() +
                       "' has no clip for " + controller_->Parameter() + " " + std::to_string(value));
        return;
    }
    Enter(*clip);
}

int Animator::GetInteger(std::string_view name) const {
    return controller_ && name == controller_->Parameter() ? parameter_ : 0;
}

void Animator::ResetToEntry() {
    if (!controller_ || !awake_) return;
    Bind();
    parameter_ = controller_->EntryState();
    Enter(*controller_->FindClip(parameter_));
}

float Animator::NormalizedTime() const {
    if (!clip_) return 0.0f;
    const double length = clipLength_;
    double n = time_ / length;
    // Just short of a whole play through counts as the whole: see kTimeTolerance.
    const double whole = std::floor(n + kTimeTolerance / length);
    if (whole > n) n = whole;
    return static_cast<float>(n);
}

bool Animator::Ready() {
    if (!controller_ || !awake_) return false;
    if (!bound_) Bind();
    if (!clip_) {
        parameter_ = controller_->EntryState();
        Enter(*controller_->FindClip(parameter_));
    }
    return true;
}

void Animator::Enter(const AnimationClip& clip) {
    clip_ = &clip;
    clipLength_ = clip.length;
    clipHasEvents_ = !clip.events.empty();
    clipTracks_ = clip.tracks;
    clipKeys_ = clip.poseKeys.data();
    quietUntil_ = -std::numeric_limits<double>::infinity();
    time_ = 0.0;
    fresh_ = true;
    // Sized in Bind for the controller's largest clip; a restart begins at each track's first key.
    if (bindings_.size() < clip.tracks.size()) bindings_.resize(clip.tracks.size());
    ++generation_;
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) BindTrack(k, 0);
    for (std::size_t channel : clip.restingChannels) Rest(channel);
    ApplyPose();
}

// ---- Parts ----

void Animator::Bind() {
    const auto& paths = controller_->Paths();
    const auto& channels = controller_->Channels();
    parts_.resize(paths.size());
    resting_.resize(channels.size());
    if (!bound_) {
        // A clip played for the first time in a running battle must not grow the bindings.
        std::size_t tracks = 0;
        for (const AnimationClip& clip : controller_->Clips()) tracks = std::max(tracks, clip.tracks.size());
        if (bindings_.size() < tracks) bindings_.resize(tracks);
    }
    bound_ = true;
    // Units bind again at every change of state: while no node was lost, the parts found before are
    // still there, and only the missing ones need looking for.
    const std::uint64_t losses = NodeRegistry::Instance().Losses();
    const bool nothingLost = losses == partsLosses_;
    partsLosses_ = losses;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        Part& part = parts_[p];
        if (!nothingLost) part.live = part.node.Get();
        if (part.live) continue;
        Node* node = paths[p].empty() ? &Owner() : Owner().Find(paths[p]);
        if (!node || node->IsDestroyed()) {
            part = Part{NodeHandle(), nullptr, nullptr, nullptr, nullptr, part.reportedMissing};
            if (!part.reportedMissing) {
                part.reportedMissing = true;
                Log::Debug("Animator on '" + Owner().Path() + "': controller '" + controller_->Path() +
                           "' animates '" + paths[p] + "', which is not below it");
            }
            continue;
        }
        part.node = NodeHandle(*node);
        part.live = node;
        part.renderer = node->GetComponent<SpriteRenderer>();
        part.graphic = node->GetComponent<Graphic>();
        part.image = node->GetComponent<Image>();
        for (std::size_t ch = 0; ch < channels.size(); ++ch)
            if (channels[ch].path == p && !resting_[ch].captured) Capture(ch, part, *node);
    }
}

void Animator::RecheckParts() {
    partsLosses_ = NodeRegistry::Instance().Losses();
    for (Part& part : parts_) part.live = part.node.Get();
    BindTracks();
}

void Animator::BindTracks() {
    if (!clip_) return;
    for (std::size_t k = 0; k < clipTracks_.size(); ++k) BindTrack(k, bindings_[k].cursor);
}

void Animator::BindTrack(std::size_t k, std::uint32_t cursor) {
    const AnimationTrack& track = clipTracks_[k];
    Binding& binding = bindings_[k];
    binding = BindingOf(parts_[controller_->Channels()[track.channel].path], track.property);
    binding.keysAt = track.poseKeysAt;
    binding.count = static_cast<std::uint32_t>(track.times.size());
    binding.cursor = cursor;
    binding.interpolation = track.interpolation;
    binding.components = static_cast<std::uint8_t>(track.components);
}

Animator::Binding Animator::BindingOf(const Part& part, AnimProperty property) {
    Binding binding;
    binding.node = part.live;
    binding.renderer = part.renderer;
    binding.graphic = property == AnimProperty::Sprite ? part.image : part.graphic;
    binding.property = property;
    return binding;
}

namespace {

Color ColorOf(const SpriteRenderer* renderer, const Graphic* graphic) {
    if (renderer) return renderer->GetColor();
    if (graphic) return graphic->GetColor();
    return Color();
}

}  // namespace

void Animator::Capture(std::size_t channel, const Part& part, Node& node) {
    Resting& rest = resting_[channel];
    rest.captured = true;
    float* v = rest.value;
    switch (controller_->Channels()[channel].property) {
        case AnimProperty::Position: {
            Vec3 p = node.LocalPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case AnimProperty::Rotation:
            v[0] = node.LocalEulerAngles().z;
            break;
        case AnimProperty::Euler: {
            Vec3 e = node.LocalEulerAngles();
            v[0] = e.x, v[1] = e.y, v[2] = e.z;
            break;
        }
        case AnimProperty::Scale: {
            Vec3 s = node.LocalScale();
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            break;
        }
        case AnimProperty::Color: {
            Color c = ColorOf(part.renderer, part.graphic);
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            break;
        }
        case AnimProperty::Alpha:
            v[0] = ColorOf(part.renderer, part.graphic).a;
            break;
        case AnimProperty::Sprite:
            if (part.renderer)
                rest.sprite = part.renderer->GetSprite();
            else if (part.image)
                rest.sprite = part.image->GetSprite();
            break;
        case AnimProperty::Active:
            v[0] = node.ActiveSelf() ? 1.0f : 0.0f;
            break;
    }
}

void Animator::Rest(std::size_t channel) {
    const Resting& rest = resting_[channel];
    if (!rest.captured) return;
    CheckParts();
    const AnimatorController::Channel& ch = controller_->Channels()[channel];
    const Binding to = BindingOf(parts_[ch.path], ch.property);
    switch (ch.property) {
        case AnimProperty::Sprite:
            WriteSprite(to, rest.sprite);
            return;
        case AnimProperty::Position:
        case AnimProperty::Euler:
        case AnimProperty::Scale:
            Write(to, ch.property, rest.value, 3);
            return;
        case AnimProperty::Color:
            Write(to, ch.property, rest.value, 4);
            return;
        default:
            Write(to, ch.property, rest.value, 1);
            return;
    }
}

void Animator::ApplyPose() {
    if (!clip_) return;
    // Only showing or hiding a part can lose nodes (through the components' OnDisable), so the parts are
    // checked here and after such a write instead of on every write.
    CheckParts();
    const std::size_t tracks = clipTracks_.size();
    const float* keys = clipKeys_;
    // The parts are spread over the heap and a pose touches each one once a frame: asking for all of
    // them (and the keys) first lets their loads overlap instead of each write waiting for its own.
    for (std::size_t k = 0; k < tracks; ++k) {
        const Binding& to = bindings_[k];
        // Prefetching nullptr is harmless (nothing is loaded), so missing parts need no test here.
        __builtin_prefetch(to.node);
        // Only so many loads can be in flight at once: the renderer is asked for only by the tracks that
        // read it (most tracks turn or move their part and never look at its renderer).
        const AnimProperty property = to.property;
        if (property == AnimProperty::Color || property == AnimProperty::Alpha ||
            property == AnimProperty::Sprite)
            PrefetchFirst64(to.renderer);
        __builtin_prefetch(keys + to.keysAt);
    }
    const float t = clip_->PoseTime(time_);
    const std::uint32_t generation = generation_;
    float value[4];
    for (std::size_t k = 0; k < tracks; ++k) {
        Binding& to = bindings_[k];
        if (!to.node) continue;
        const float* times = keys + to.keysAt;
        if (to.property == AnimProperty::Sprite) {
            WriteSprite(to, clipTracks_[k].sprites[keys::At(times, to.count, t, to.cursor)]);
            continue;
        }
        const std::size_t key = keys::At(times, to.count, t, to.cursor);
        keys::Sample(times, to.count, times + to.count, to.components, to.interpolation, t, key, value);
        Write(to, to.property, value, to.components);
        // A part's OnEnable that switched the clip has shown the new clip's pose already.
        if (generation != generation_) return;
    }
}

void Animator::Write(const Binding& to, AnimProperty property, const float* v, int components) {
    Node* node = to.node;
    if (!node) return;
    // Unchanged values are not written, so a resting part does not mark its subtree's transforms dirty.
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            const bool position = property == AnimProperty::Position;
            const Vec3 old = position ? node->LocalPosition() : node->LocalScale();
            const Vec3 now{v[0], v[1], components > 2 ? v[2] : old.z};
            if (now == old) return;
            if (position)
                node->SetLocalPosition(now);
            else
                node->SetLocalScale(now);
            return;
        }
        case AnimProperty::Rotation: {
            Vec3 euler = node->LocalEulerAngles();
            if (euler.z == v[0]) return;
            euler.z = v[0];
            node->SetLocalEulerAngles(euler);
            return;
        }
        case AnimProperty::Euler: {
            const Vec3 now{v[0], v[1], v[2]};
            if (now != node->LocalEulerAngles()) node->SetLocalEulerAngles(now);
            return;
        }
        case AnimProperty::Color:
        case AnimProperty::Alpha: {
            Color color = ColorOf(to.renderer, to.graphic);
            const Color old = color;
            if (property == AnimProperty::Color)
                color = {v[0], v[1], v[2], v[3]};
            else
                color.a = v[0];
            if (color == old) return;
            if (to.renderer)
                to.renderer->SetColor(color);
            else if (to.graphic)
                to.graphic->SetColor(color);
            return;
        }
        case AnimProperty::Active: {
            const bool active = v[0] >= 0.5f;
            if (node->ActiveSelf() == active) return;
            node->SetActive(active);
            CheckParts();
            return;
        }
        case AnimProperty::Sprite:
            return;
    }
}

void Animator::WriteSprite(const Binding& to, const std::shared_ptr<const Sprite>& sprite) {
    if (!to.node) return;
    if (to.renderer) {
        if (to.renderer->GetSprite() != sprite) to.renderer->SetSprite(sprite);
    } else if (to.graphic) {
        // Sprite bindings hold the part's Image (see BindingOf).
        Image& image = static_cast<Image&>(*to.graphic);
        if (image.GetSprite() != sprite) image.SetSprite(sprite);
    }
}

// ---- Time and events ----

void Animator::Update() {
    const FrameClock& clock = FrameClock::Instance();
    Advance(unscaledTime_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void Animator::Advance(float seconds) {
    if (!Ready()) return;
    const double step = static_cast<double>(seconds) * speed_;
    if (!(step > 0.0)) return;
    // The pose at the end reads the clip's bindings: loading them now overlaps the work on time and
    // events.
    PrefetchRange(bindings_.data(), clipTracks_.size() * sizeof(Binding));
    const double from = fresh_ ? -std::numeric_limits<double>::infinity() : time_;
    time_ += step;
    fresh_ = false;
    const std::uint32_t generation = generation_;
    FireEvents(from, time_);
    if (generation != generation_) return;
    if (poseWhenDrawn_ && !framesDrawn_)
        Pend();
    else
        ApplyPose();
}

bool Animator::StillPlaying(std::uint32_t generation) const {
    return generation == generation_ && IsActiveAndEnabled() && !Owner().IsDestroyed();
}

void Animator::FireEvents(double from, double to) {
    // The walk below stops at the first event not yet due, in time order: no event can fall due before
    // that one's time. The margin covers the rounding of loop starts, which can put two events that
    // meet at a loop's end out of order by a hair.
    if (!clipHasEvents_ || to + kTimeTolerance < quietUntil_) return;
    quietUntil_ = -std::numeric_limits<double>::infinity();
    // A handler may drop this controller (SetController); it must outlive the walk over its events.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimationClip& clip = *clip_;
    const std::uint32_t generation = generation_;
    // An event at clip time e is due in the frame whose time span (from, to] holds e - tolerance; the
    // spans of successive frames touch without overlapping, so every event runs exactly once.
    if (!clip.loop) {
        for (const AnimationEvent& event : clip.events) {
            const double at = event.time - kTimeTolerance;
            if (at > to) {
                quietUntil_ = at;
                return;
            }
            if (at <= from) continue;
            Dispatch(event);
            if (!StillPlaying(generation)) return;
        }
        quietUntil_ = std::numeric_limits<double>::infinity();
        return;
    }
    const double length = clip.length;
    double loop = from <= 0.0 ? 0.0 : std::max(0.0, std::floor((from + kTimeTolerance) / length) - 1.0);
    const double lastLoop = std::floor((to + kTimeTolerance) / length);
    for (; loop <= lastLoop; loop += 1.0) {
        const double start = loop * length;
        for (const AnimationEvent& event : clip.events) {
            const double at = start + event.time - kTimeTolerance;
            if (at > to) {
                quietUntil_ = at;
                return;
            }
            if (at <= from) continue;
            Dispatch(event);
            if (!StillPlaying(generation)) return;
        }
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    const std::uint32_t generation = generation_;
    bool handled = false;
    ++dispatching_;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].id != event.id) continue;
        handled = true;
        handlers_[i].run(event);
        if (!StillPlaying(generation)) break;
    }
    if (--dispatching_ == 0) {
        if (clearPending_) {
            handlers_.clear();
            clearPending_ = false;
        }
        for (Handler& handler : pendingHandlers_) handlers_.push_back(std::move(handler));
        pendingHandlers_.clear();
    }
    if (!handled && NameTable::Instance().FirstReport(event.id))
        Log::Debug("Animator on '" + Owner().Path() + "': clip '" + clip_->name + "' of '" +
                   controller_->Path() + "' calls '" + event.name + "', which nothing handles");
}

void Animator::OnEvent(std::string_view name, EventHandler handler) {
    Handler entry{NameTable::Instance().Intern(name), std::move(handler)};
    if (dispatching_ > 0)
        pendingHandlers_.push_back(std::move(entry));
    else
        handlers_.push_back(std::move(entry));
}

void Animator::ClearEventHandlers() {
    pendingHandlers_.clear();
    if (dispatching_ > 0)
        clearPending_ = true;
    else
        handlers_.clear();
}

bool Animator::FirstTime(std::vector<int>& reported, int key) {
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return false;
    reported.push_back(key);
    return true;
}

}  // namespace engine
