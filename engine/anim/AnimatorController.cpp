/*
 * Turns a controller's JSON into clips, tracks and events ready to play, or throws a ResourceError
 * that names the file and the place in it. Load fetches the JSON and FromJson reads it from the
 * top down: the defaults first, then ReadClip for each clip, which hands its parts to ReadTrack
 * and ReadEvent, with ReadValue storing the single keys. Defaults travel down in a Context, and a
 * place text grows at each level so that an error can say where it happened. Once all clips are
 * read, two more passes number the channels across clips and list what each clip leaves at rest.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/render/HexColor.h"
#include "engine/render/SpriteSheetCache.h"

namespace engine {
namespace {

using Json = AnimatorController::Json;

// Used when neither the controller nor the clip gives a "frameRate"; it matters only for times and
// lengths given in frames.
constexpr float kDefaultFrameRate = 30.0f;

// One row of the table that turns a property's name in the file into its enum value.
struct PropertyInfo {
    std::string_view name;
    AnimProperty property;
};

// ReadTrack searches this table and also builds the list in its "unknown property" message from
// it. A new row is therefore accepted and listed at once, but ReadValue needs a case for it too,
// or its keys would store no values.
constexpr PropertyInfo kProperties[] = {
    {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation},
    {"euler", AnimProperty::Euler},       {"scale", AnimProperty::Scale},
    {"color", AnimProperty::Color},       {"alpha", AnimProperty::Alpha},
    {"sprite", AnimProperty::Sprite},     {"active", AnimProperty::Active},
};

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A stream prints up to six significant digits and drops trailing zeros, so 0.4f reads "0.4" in a
// message where std::to_string would give "0.400000".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Where in the file a value is read, and the one way to report a problem there.
class Site {
  public:
    Site(std::string_view resPath, const std::filesystem::path& file) : resPath_(resPath), file_(file) {}

    // Never returns, which the readers rely on: they carry on after a failed check as if the value
    // were good, with no return of their own. An empty `where` means the top level of the file,
    // and an empty file path is left out of the message.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        std::string message = resPath_;
        if (!file_.empty()) message += " (" + file_.string() + ")";
        message += ": ";
        if (!where.empty()) message += where + ": ";
        throw ResourceError(resPath_, file_, message + problem);
    }

    const std::string& ResPath() const { return resPath_; }

  private:
    std::string resPath_;
    std::filesystem::path file_;
};

// Builds the place from the outside in: "clip 0" and "state" give "clip 0: state". An empty
// `where` adds no leading colon.
std::string Join(const std::string& where, const std::string& more) {
    return where.empty() ? more : where + ": " + more;
}

// Refuses a value that is not an object as well as any key outside `allowed`, so a misspelt
// optional key is an error instead of being silently ignored. It does not ask for keys that are
// missing; callers check the required ones themselves.
void CheckObject(const Json& value, const Site& site, const std::string& where,
                 std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) site.Fail(where, "expected an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string list;
        for (std::string_view name : allowed) list += (list.empty() ? "" : ", ") + Quote(name);
        site.Fail(where, "unknown key " + Quote(it.key()) + " (expected " + list + ")");
    }
}

// The type is tested first because asking a text or a list for a double would throw the JSON
// library's own exception, without the place in the file.
bool IsFinite(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

float ReadNumber(const Json& value, const Site& site, const std::string& where) {
    if (!IsFinite(value)) site.Fail(where, "expected a number");
    return value.get<float>();
}

// Takes only numbers written as integers, so 2.0 is refused. The range is checked in the wider
// type before the cast to int; the bounds are symmetric, so -2147483648 is refused as well.
int ReadWhole(const Json& value, const Site& site, const std::string& where) {
    if (!value.is_number_integer()) site.Fail(where, "expected a whole number");
    const auto n = value.get<long long>();
    if (n < -2147483647LL || n > 2147483647LL) site.Fail(where, "number out of range");
    return static_cast<int>(n);
}

std::string ReadText(const Json& value, const Site& site, const std::string& where) {
    if (!value.is_string()) site.Fail(where, "expected a text");
    return value.get<std::string>();
}

bool ReadBool(const Json& value, const Site& site, const std::string& where) {
    if (!value.is_boolean()) site.Fail(where, "expected true or false");
    return value.get<bool>();
}

// A time given as "time" seconds or as "frame" at `frameRate`, exactly one of them.
float ReadTime(const Json& object, float frameRate, const Site& site, const std::string& where) {
    const bool hasTime = object.contains("time");
    const bool hasFrame = object.contains("frame");
    // Equal flags mean that both keys are given or neither is, so one comparison catches both
    // mistakes.
    if (hasTime == hasFrame) site.Fail(where, "give either \"time\" or \"frame\"");
    if (hasTime) return ReadNumber(object["time"], site, Join(where, "time"));
    // Frame 12 at 30 frames per second gives 0.4 s. Fractional frames are accepted. The callers
    // have already made sure that the rate is above 0.
    return ReadNumber(object["frame"], site, Join(where, "frame")) / frameRate;
}

// What clips and tracks inherit from the controller. A clip or track that overrides a value does
// so in a local copy, so its neighbours still see the default. The Site is held by reference and
// must outlive the context; both are locals of FromJson.
struct Context {
    const Site& site;
    std::string sheet;  // the controller's default sheet
    float frameRate = kDefaultFrameRate;
};

// Reads one key value of `track` into its arrays.
void ReadValue(const Json& value, AnimationTrack& track, const std::string& sheet, const Site& site,
               const std::string& where, bool firstKey) {
    // Each key adds exactly `components` floats to `values`, or one entry to `sprites` for a
    // sprite track. The arrays carry no separators, so the values of key k are found at k x
    // components, and a case that added a different number would shift every later key.
    switch (track.property) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
        case AnimProperty::Euler: {
            const bool euler = track.property == AnimProperty::Euler;
            const char* shape = euler ? "[x, y, z]" : "[x, y] or [x, y, z]";
            // Euler angles need all three numbers; position and scale may leave out z.
            if (!value.is_array() || value.size() > 3 || value.size() < (euler ? 3u : 2u))
                site.Fail(where, std::string("expected ") + shape);
            // The first key fixes the track's width and later keys must match it. With two numbers
            // per key, key 3 starts at index 6; a single [x, y, z] among them would break that
            // sum.
            if (firstKey) {
                track.components = static_cast<int>(value.size());
            } else if (static_cast<int>(value.size()) != track.components) {
                site.Fail(where, "expected " + std::to_string(track.components) +
                                     " numbers like the track's first key");
            }
            for (const Json& n : value) track.values.push_back(ReadNumber(n, site, where));
            return;
        }
        case AnimProperty::Rotation:
            track.values.push_back(ReadNumber(value, site, where));
            return;
        case AnimProperty::Alpha: {
            float alpha = ReadNumber(value, site, where);
            if (alpha < 0.0f || alpha > 1.0f) site.Fail(where, "alpha must be from 0 to 1");
            track.values.push_back(alpha);
            return;
        }
        case AnimProperty::Color: {
            Color color;
            bool ok = false;
            if (value.is_string()) {
                ok = HexColor::Parse(value.get_ref<const std::string&>(), color);
            } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
                // IsFinite comes first so that an element that is not a number makes the test
                // false before it is read as a double.
                ok = std::all_of(value.begin(), value.end(), [](const Json& v) {
                    return IsFinite(v) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
                });
                // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
                if (ok)
                    color = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                             value.size() == 4 ? value[3].get<float>() : 1.0f};
            }
            if (!ok) site.Fail(where, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
            // Four floats go in whichever form the file used, matching the 4 components ReadTrack
            // sets for colour tracks.
            track.values.insert(track.values.end(), {color.r, color.g, color.b, color.a});
            return;
        }
        case AnimProperty::Active:
            // Stored as a float so that active tracks share the `values` array with the numeric
            // ones.
            track.values.push_back(ReadBool(value, site, where) ? 1.0f : 0.0f);
            return;
        case AnimProperty::Sprite: {
            // null is a valid key that stands for no sprite. It returns before the sheet check, so
            // a track with only null keys needs no sheet.
            if (value.is_null()) {
                track.sprites.push_back(nullptr);
                return;
            }
            std::string name = ReadText(value, site, where);
            if (sheet.empty())
                site.Fail(where, "a sprite key needs a \"sheet\" on the track or the controller");
            std::shared_ptr<const Sprite> sprite;
            // The error is caught and raised again so that the message names the key that asked
            // for the sprite as well as what went wrong with the sheet.
            try {
                sprite = SpriteSheetCache::Instance().FindSprite(sheet, name);
            } catch (const ResourceError& e) {
                site.Fail(where, std::string("sheet ") + Quote(sheet) + ": " + e.what());
            }
            if (!sprite) site.Fail(where, "sheet " + Quote(sheet) + " has no sprite " + Quote(name));
            track.sprites.push_back(std::move(sprite));
            return;
        }
    }
}

// Needs `clip.length` to be set already, since key times are checked against it. `frameRate` is
// the clip's own rate, which may differ from `ctx.frameRate`, so frames must be converted with the
// parameter.
AnimationTrack ReadTrack(const Json& json, const AnimationClip& clip, float frameRate, const Context& ctx,
                         const std::string& where) {
    const Site& site = ctx.site;
    CheckObject(json, site, where, {"path", "property", "interpolation", "sheet", "keys"});
    AnimationTrack track;
    if (json.contains("path")) track.path = ReadText(json["path"], site, Join(where, "path"));
    if (!json.contains("property")) site.Fail(where, "key \"property\" is required");
    const std::string property = ReadText(json["property"], site, Join(where, "property"));
    auto info = std::find_if(std::begin(kProperties), std::end(kProperties),
                             [&](const PropertyInfo& p) { return p.name == property; });
    if (info == std::end(kProperties)) {
        std::string list;
        for (const PropertyInfo& p : kProperties) list += (list.empty() ? "" : ", ") + Quote(p.name);
        site.Fail(Join(where, "property"),
                  "unknown property " + Quote(property) + " (expected " + list + ")");
    }
    track.property = info->property;
    // A sprite or an on/off state has no values in between, so these tracks hold each key until
    // the next. The same flag turns down "linear" and "smooth" for them below.
    const bool discrete = track.property == AnimProperty::Sprite || track.property == AnimProperty::Active;
    track.interpolation = discrete ? Interpolation::Step : Interpolation::Linear;
    // Only a starting value for position, scale and euler tracks: ReadValue replaces it with the
    // size of their first key.
    track.components = track.property == AnimProperty::Color ? 4 : 1;
    if (json.contains("interpolation")) {
        const std::string mode = ReadText(json["interpolation"], site, Join(where, "interpolation"));
        if (mode == "linear" && !discrete)
            track.interpolation = Interpolation::Linear;
        else if (mode == "smooth" && !discrete)
            track.interpolation = Interpolation::Smooth;
        else if (mode == "step")
            track.interpolation = Interpolation::Step;
        else
            site.Fail(Join(where, "interpolation"),
                      discrete ? "sprite and active tracks can only \"step\""
                               : "expected \"linear\", \"step\" or \"smooth\", not " + Quote(mode));
    }
    // A track's own sheet replaces the controller's for this track alone.
    std::string sheet = ctx.sheet;
    if (json.contains("sheet")) sheet = ReadText(json["sheet"], site, Join(where, "sheet"));

    if (!json.contains("keys")) site.Fail(where, "key \"keys\" is required");
    const Json& keys = json["keys"];
    if (!keys.is_array() || keys.empty())
        site.Fail(Join(where, "keys"), "expected a list of at least one key");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Json& key = keys[k];
        const std::string at = Join(where, "key " + std::to_string(k));
        float time = 0.0f;
        // Points into the JSON, which outlives the loop, so both key forms share the checks below
        // without copying the value.
        const Json* value = nullptr;
        // The short form [time, value] is always in seconds; a key timed in frames needs the
        // object form.
        if (key.is_array()) {
            if (key.size() != 2) site.Fail(at, "expected [time, value] or {\"time\": t, \"value\": v}");
            time = ReadNumber(key[0], site, Join(at, "time"));
            value = &key[1];
        } else if (key.is_object()) {
            CheckObject(key, site, at, {"time", "frame", "value"});
            time = ReadTime(key, frameRate, site, at);
            if (!key.contains("value")) site.Fail(at, "key \"value\" is required");
            value = &key["value"];
        } else {
            site.Fail(at, "expected [time, value] or {\"time\": t, \"value\": v}");
        }
        // Both ends are allowed, so a key may sit exactly on the clip's end. In a clip of 12
        // frames, frame 12 passes because both numbers come from the same division.
        if (time < 0.0f || time > clip.length)
            site.Fail(at, "time " + Number(time) + " is outside the clip (0 to " + Number(clip.length) + ")");
        // Times must rise strictly, so keys are in order without sorting and no two share a time,
        // which keeps the gap between neighbouring keys above zero.
        if (!track.times.empty() && time <= track.times.back())
            site.Fail(at, "time " + Number(time) + " does not come after the previous key's");
        track.times.push_back(time);
        ReadValue(*value, track, sheet, site, Join(at, "value"), k == 0);
    }
    return track;
}

AnimationEvent ReadEvent(const Json& json, const AnimationClip& clip, float frameRate, const Site& site,
                         const std::string& where) {
    CheckObject(json, site, where, {"time", "frame", "name", "int", "float", "string"});
    AnimationEvent event;
    event.time = ReadTime(json, frameRate, site, where);
    if (event.time < 0.0f || event.time > clip.length)
        site.Fail(where,
                  "time " + Number(event.time) + " is outside the clip (0 to " + Number(clip.length) + ")");
    if (!json.contains("name")) site.Fail(where, "key \"name\" is required");
    event.name = ReadText(json["name"], site, Join(where, "name"));
    if (event.name.empty()) site.Fail(Join(where, "name"), "an event needs an operation name");
    // The name is interned once at load; the animator's handlers carry a NameId too.
    event.id = NameTable::Instance().Intern(event.name);
    // The three parameters are optional, and one that is absent keeps the value AnimationEvent
    // starts with.
    if (json.contains("int")) event.intParameter = ReadWhole(json["int"], site, Join(where, "int"));
    if (json.contains("float")) event.floatParameter = ReadNumber(json["float"], site, Join(where, "float"));
    if (json.contains("string"))
        event.stringParameter = ReadText(json["string"], site, Join(where, "string"));
    return event;
}

// The order of the steps matters: the state comes before the name that may fall back on it, the
// frame rate before a length given in frames, and the length before the tracks and events whose
// times are checked against it.
AnimationClip ReadClip(const Json& json, const Context& ctx, const std::string& where) {
    const Site& site = ctx.site;
    CheckObject(json, site, where,
                {"name", "state", "length", "frames", "loop", "frameRate", "tracks", "events"});
    AnimationClip clip;
    if (!json.contains("state")) site.Fail(where, "key \"state\" is required");
    clip.state = ReadWhole(json["state"], site, Join(where, "state"));
    clip.name = json.contains("name") ? ReadText(json["name"], site, Join(where, "name"))
                                      : "state " + std::to_string(clip.state);
    // From here on errors name the clip in full, for example "clip 2 'Run' (state 5)", which is
    // easier to find in a long file than its index alone.
    const std::string at = where + " " + Quote(clip.name) + " (state " + std::to_string(clip.state) + ")";

    float frameRate = ctx.frameRate;
    if (json.contains("frameRate")) {
        frameRate = ReadNumber(json["frameRate"], site, Join(at, "frameRate"));
        if (frameRate <= 0.0f) site.Fail(Join(at, "frameRate"), "must be above 0");
    }
    const bool hasLength = json.contains("length");
    // As in ReadTime, equal flags mean both or neither. 15 "frames" at 30 per second make a length
    // of 0.5 s.
    if (hasLength == json.contains("frames")) site.Fail(at, "give either \"length\" (seconds) or \"frames\"");
    clip.length = hasLength ? ReadNumber(json["length"], site, Join(at, "length"))
                            : ReadNumber(json["frames"], site, Join(at, "frames")) / frameRate;
    // A length above 0 is also what lets NormalizedTime divide by it.
    if (!(clip.length > 0.0f)) site.Fail(Join(at, hasLength ? "length" : "frames"), "must be above 0");
    if (json.contains("loop")) clip.loop = ReadBool(json["loop"], site, Join(at, "loop"));

    if (json.contains("tracks")) {
        const Json& tracks = json["tracks"];
        if (!tracks.is_array()) site.Fail(Join(at, "tracks"), "expected a list");
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            std::string trackWhere = Join(at, "track " + std::to_string(t));
            // ReadTrack has not checked this entry yet, so its types are tested before the path is
            // added to the place. A path of the wrong type is left out here and reported by
            // ReadTrack.
            if (tracks[t].is_object() && tracks[t].contains("path") && tracks[t]["path"].is_string())
                trackWhere += " " + Quote(tracks[t]["path"].get<std::string>());
            AnimationTrack track = ReadTrack(tracks[t], clip, frameRate, ctx, trackWhere);
            // Two tracks for one path and property would get the same channel below and write the
            // same value every frame, so the second is refused. "alpha" and "color" on one path
            // count as different properties.
            for (const AnimationTrack& other : clip.tracks) {
                if (other.path == track.path && other.property == track.property)
                    site.Fail(trackWhere, "a second " +
                                              std::string(AnimationTrack::PropertyName(track.property)) +
                                              " track for the same part");
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        if (!events.is_array()) site.Fail(Join(at, "events"), "expected a list");
        for (std::size_t e = 0; e < events.size(); ++e)
            clip.events.push_back(
                ReadEvent(events[e], clip, frameRate, site, Join(at, "event " + std::to_string(e))));
        // Events may be listed in any order, unlike keys. The stable sort keeps the file's order
        // for equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace

// Keeps nothing itself, so each call builds a new controller. The full path is passed along only
// for error messages.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resPath) {
    const Resources& resources = Resources::Instance();
    Json json = resources.LoadJson(resPath);
    return std::make_shared<const AnimatorController>(FromJson(json, resPath, resources.FullPath(resPath)));
}

// Works on JSON from any source; `file` may be empty. The defaults are read before the clips
// because every clip inherits them through `ctx`.
AnimatorController AnimatorController::FromJson(const Json& json, std::string_view resPath,
                                                const std::filesystem::path& file) {
    const Site site(resPath, file);
    CheckObject(json, site, "", {"parameter", "entry", "frameRate", "sheet", "clips"});
    Context ctx{site, {}, kDefaultFrameRate};
    AnimatorController controller;
    controller.path_ = std::string(resPath);
    if (json.contains("parameter")) {
        controller.parameter_ = ReadText(json["parameter"], site, "parameter");
        if (controller.parameter_.empty()) site.Fail("parameter", "must not be empty");
    }
    if (json.contains("frameRate")) {
        ctx.frameRate = ReadNumber(json["frameRate"], site, "frameRate");
        if (ctx.frameRate <= 0.0f) site.Fail("frameRate", "must be above 0");
    }
    if (json.contains("sheet")) ctx.sheet = ReadText(json["sheet"], site, "sheet");

    if (!json.contains("clips")) site.Fail("", "key \"clips\" is required");
    const Json& clips = json["clips"];
    if (!clips.is_array() || clips.empty()) site.Fail("clips", "expected a list of at least one clip");
    for (std::size_t c = 0; c < clips.size(); ++c) {
        AnimationClip clip = ReadClip(clips[c], ctx, "clip " + std::to_string(c));
        // Looks only through the clips stored so far, so it must run before this one is added. It
        // keeps states unique, which FindClip relies on when it returns the first match.
        if (controller.FindClip(clip.state))
            site.Fail("clip " + std::to_string(c) + " " + Quote(clip.name),
                      "state " + std::to_string(clip.state) + " already has a clip");
        controller.clips_.push_back(std::move(clip));
    }

    // The first clip in the file is the entry unless "entry" names another. The list is known not
    // to be empty here, and a named entry must have a clip.
    controller.entryState_ = controller.clips_.front().state;
    if (json.contains("entry")) {
        controller.entryState_ = ReadWhole(json["entry"], site, "entry");
        if (!controller.FindClip(controller.entryState_))
            site.Fail("entry", "no clip has state " + std::to_string(controller.entryState_));
    }

    // Channels: every (path, property) pair of any clip, so that each animator keeps one resting value
    // per pair and each clip knows which pairs it leaves alone.
    for (AnimationClip& clip : controller.clips_) {
        for (AnimationTrack& track : clip.tracks) {
            auto pathIt = std::find(controller.paths_.begin(), controller.paths_.end(), track.path);
            // For a path not met before, `find` gives the end, and its distance from the start is
            // the index push_back is about to fill. The index and the comparison with end() must
            // both come before push_back, which may invalidate the iterator.
            const auto path = static_cast<std::size_t>(pathIt - controller.paths_.begin());
            if (pathIt == controller.paths_.end()) controller.paths_.push_back(track.path);
            auto channelIt = std::find_if(
                controller.channels_.begin(), controller.channels_.end(),
                [&](const Channel& ch) { return ch.path == path && ch.property == track.property; });
            // The same trick for channels: with two channels stored, a new pair gets index 2 and
            // is then added as the third.
            track.channel = static_cast<std::size_t>(channelIt - controller.channels_.begin());
            if (channelIt == controller.channels_.end())
                controller.channels_.push_back({path, track.property});
        }
    }
    // A separate pass, because the channel list is complete only after every clip has been through
    // the loop above. If clip 0 animates channel 0 and clip 1 animates channels 0 and 1, clip 0
    // must list channel 1 as resting although it was first met in clip 1.
    for (AnimationClip& clip : controller.clips_) {
        for (std::size_t ch = 0; ch < controller.channels_.size(); ++ch) {
            bool animated = std::any_of(clip.tracks.begin(), clip.tracks.end(),
                                        [ch](const AnimationTrack& t) { return t.channel == ch; });
            if (!animated) clip.restingChannels.push_back(ch);
        }
        // Comes last, when the clip's tracks and their keys no longer change.
        clip.PackPoseKeys();
    }
    return controller;
}

// The pointer leads into this controller's own list, so it is good only while the controller
// lives; Animator holds a shared_ptr to the controller beside its clip pointer. A state without a
// clip gives nullptr, which FromJson also uses as its test for a free state.
const AnimationClip* AnimatorController::FindClip(int state) const {
    for (const AnimationClip& clip : clips_)
        if (clip.state == state) return &clip;
    return nullptr;
}

}  // namespace engine
