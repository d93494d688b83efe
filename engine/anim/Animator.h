#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/NodeRegistry.h"

namespace engine {

class Graphic;
class Image;
class SpriteRenderer;
struct Sprite;

// Plays a controller's clips on its node and the node's named parts. The controller's integer
// parameter (normally "state") picks the clip: setting it to a new value starts that value's clip from
// its first frame at once (no blending); setting the value it already has changes nothing, so code that
// wants the clip again from the start resets to the entry clip first and then sets the value.
//
// Time: every Update moves the clip by the frame's scaled time (unscaled on request) times Speed().
// A clip's time keeps growing past its length: NormalizedTime() is elapsed / length, so it reaches 1
// when a clip has played once and goes on to 2, 3, ... (a looping clip's pose wraps; one that does not
// loop holds its last pose), and checks such as "NormalizedTime() >= 1" work for both kinds.
//
// Events: each event on the clip's timeline runs exactly once every time the clip's time reaches it,
// in time order, also when one long frame passes several of them (or several loops of a short clip);
// events at time 0 run on the clip's first frame of play. Times within 0.1 ms of an event count as
// reaching it, so an event authored on frame 12 of a 30 fps clip runs on the 12th frame despite float
// rounding. Events go to the handlers registered for their operation name; if a handler switches the
// clip, resets, disables or destroys the animator, the remaining events of that frame are dropped. An
// event nobody handles is written to the debug log once per run and otherwise ignored.
//
// Pose: the tracks of the playing clip are written every frame. A clip start also puts back the resting
// value (the value the part had when the animator first reached it) of everything other clips animate
// and this one does not, so that, say, the fade of a death clip does not stay on a unit taken from its
// pool. Parts that cannot be found are logged once and skipped. When showing a part switches the clip
// (through one of its components' OnEnable), the rest of the old clip's pose is dropped for the new one.
//
// Deactivating the node keeps the clip, its time and the parameter; nothing advances while inactive.
// A steady frame allocates nothing.
//
// Posing when drawn: an animator whose parts nothing but drawing reads (an effect's pieces) may leave
// its pose while no frames are drawn at all, as in a headless run: its time and events go on every
// step as usual, and a clip start still writes the clip's first pose at once, but the pose of later
// steps waits until something asks for it (ApplyPendingPoses: a dump of the scene, or the start of
// drawing). While frames are drawn (a window back end says so) it poses every step like any other. In a
// crowded headless battle the effects' pieces were about 15 % of the frame.
class Animator : public Component {
  public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    // Differences of clip time below this count as equal (see Events above).
    static constexpr double kTimeTolerance = 1e-4;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Starts over with another controller (or none): parameter at the entry value, entry clip at 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Only the controller's parameter exists; other names are logged once and ignored (Get gives 0). A
    // value without a clip is kept as the parameter's value, but the playing clip goes on (logged once).
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Back to the entry clip at time 0 with the parameter at the entry value, restarting the clip even
    // when it is the one playing; parts that were missing are looked for again.
    void ResetToEntry();

    // nullptr before the animator has a controller and an active node.
    const AnimationClip* CurrentClip() const { return clip_; }
    // The playing clip's state value; the parameter's value when no clip plays yet.
    int CurrentState() const { return clip_ ? clip_->state : parameter_; }
    // Seconds the current clip has played, not wrapped.
    double Time() const { return time_; }
    // Time() / clip length; 0 without a clip.
    float NormalizedTime() const;

    float Speed() const { return speed_; }
    // Negative or non-finite speeds are taken as 0 (frozen).
    void SetSpeed(float speed);
    // Interface animators that must move while the game is paused play on unscaled time.
    bool UsesUnscaledTime() const { return unscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // Runs `handler` for every event of that operation name, after the handlers added before it.
    // Handlers added or cleared while an event runs take effect when it has finished.
    void OnEvent(std::string_view name, EventHandler handler);
    void ClearEventHandlers();

    // Moves the clip by `seconds` x Speed(), firing the events passed and writing the pose (or leaving
    // it for ApplyPendingPoses, see above). Update calls this with the frame's time; previews and tools
    // may call it directly.
    void Advance(float seconds);

    // Off by default. Turning it off writes a pose still pending at once.
    void SetPoseWhenDrawn(bool whenDrawn);
    bool PosesWhenDrawn() const { return poseWhenDrawn_; }
    // Whether frames are drawn at all; false until a back end that draws says so. Turning it on writes
    // the poses still pending.
    static void SetFramesDrawn(bool drawn);
    static bool FramesDrawn() { return framesDrawn_; }
    // Writes the pose of every animator that advanced since its last, in the order they advanced (those
    // deactivated or destroyed meanwhile are left out).
    static void ApplyPendingPoses();

    ~Animator() override;

  protected:
    void Awake() override { awake_ = true; }
    void OnEnable() override { Ready(); }
    void OnDisable() override { Unpend(); }
    void Update() override;

  private:
    struct Part {
        NodeHandle node;
        // `node` as found when NodeRegistry's loss count was partsLosses_; poses are written every frame
        // to thousands of parts, and the handle's lookup is what they would cost otherwise.
        Node* live = nullptr;
        // Components of `node`, valid while it lives (components go only with their node).
        SpriteRenderer* renderer = nullptr;
        Graphic* graphic = nullptr;
        Image* image = nullptr;
        bool reportedMissing = false;
    };
    // Where one track of the playing clip writes: its part's node and components, copied from the part
    // when the clip starts (and again after any node loss), so that a frame's pose goes straight from the
    // sampled value to the part without looking up channel, part and handle per track.
    struct Binding {
        // nullptr while the part is missing or gone: the track is skipped.
        Node* node = nullptr;
        SpriteRenderer* renderer = nullptr;
        // The interface graphic a colour or alpha track tints, or the Image a sprite track swaps.
        Graphic* graphic = nullptr;
        // The track's keys in the clip's poseKeys: times from `keysAt`, then `count` x `components`
        // values. Kept here with its shape, so that a pose reads each track's binding and keys and never
        // the track itself (but for sprites, whose keys are the track's).
        std::uint32_t keysAt = 0;
        std::uint32_t count = 0;
        // The key found last: frames go forward in small steps, so the next key is almost always that
        // one or the one after.
        std::uint32_t cursor = 0;
        AnimProperty property = AnimProperty::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::uint8_t components = 1;
    };
    struct Resting {
        float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::shared_ptr<const Sprite> sprite;
        bool captured = false;
    };
    struct Handler {
        NameId id = 0;
        EventHandler run;
    };

    // Binds the parts and enters the entry clip when not done yet; false without controller or node.
    bool Ready();
    // Looks up every part not (or no longer) found.
    void Bind();
    void Capture(std::size_t channel, const Part& part, Node& node);
    void Enter(const AnimationClip& clip);
    void FireEvents(double from, double to);
    void Dispatch(const AnimationEvent& event);
    bool StillPlaying(std::uint32_t generation) const;
    void ApplyPose();
    // Takes the parts' nodes again when NodeRegistry counted a loss since they were taken.
    void CheckParts() {
        if (partsLosses_ != NodeRegistry::Instance().Losses()) RecheckParts();
    }
    void RecheckParts();
    // Points the playing clip's bindings at the parts as they are now; keeps the key cursors.
    void BindTracks();
    static Binding BindingOf(const Part& part, AnimProperty property);
    // Of the playing clip's track `k`: its part and where its keys lie, with `cursor` kept.
    void BindTrack(std::size_t k, std::uint32_t cursor);
    void Write(const Binding& to, AnimProperty property, const float* value, int components);
    static void WriteSprite(const Binding& to, const std::shared_ptr<const Sprite>& sprite);
    void Rest(std::size_t channel);
    // Joins the end of the pending list unless it is on it.
    void Pend();
    void Unpend();
    // True the first time `key` is met in `reported`, for log lines written once.
    static bool FirstTime(std::vector<int>& reported, int key);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimationClip* clip_ = nullptr;
    int parameter_ = 0;
    double time_ = 0.0;
    // Of the playing clip, kept here too: units ask for the normalized time every frame, and neither
    // that, nor a frame without events, nor starting the loads of a pose has to wait for the clip.
    double clipLength_ = 1.0;
    bool clipHasEvents_ = false;
    std::span<const AnimationTrack> clipTracks_;
    // The playing clip's poseKeys.
    const float* clipKeys_ = nullptr;
    // Clip time before which no event of the playing clip falls due (see FireEvents), so that frames
    // between events do not visit them.
    double quietUntil_ = -std::numeric_limits<double>::infinity();
    // The clip has not advanced since it started, so events at time 0 are still due.
    bool fresh_ = false;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;
    bool awake_ = false;
    bool bound_ = false;
    // Counts clip starts, so that event dispatch can tell a handler switched the clip.
    std::uint32_t generation_ = 0;
    std::vector<Part> parts_;
    std::uint64_t partsLosses_ = 0;
    // One per track of the playing clip (sized in Bind for the controller's largest clip).
    std::vector<Binding> bindings_;
    std::vector<Resting> resting_;
    std::vector<Handler> handlers_;
    std::vector<Handler> pendingHandlers_;
    bool clearPending_ = false;
    int dispatching_ = 0;
    std::vector<int> reportedStates_;
    std::vector<int> reportedProblems_;
    bool poseWhenDrawn_ = false;
    // This animator's place in Pending(), or kNotPending.
    static constexpr std::size_t kNotPending = std::numeric_limits<std::size_t>::max();
    std::size_t pendingAt_ = kNotPending;
    // The animators with a pose to write, in the order they advanced; a slot is cleared when its
    // animator is disabled or destroyed.
    static std::vector<Animator*>& Pending();
    static bool framesDrawn_;
};

}  // namespace engine
