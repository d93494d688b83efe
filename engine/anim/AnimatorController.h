#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The clips of one model and how its animator picks them: an integer parameter (usually "state")
// whose value names the clip to play, and the entry clip that a reset goes back to. Loaded once and
// shared by every animator of that model.
//
// Resource format (times in seconds; "frame" counts at the clip's frame rate instead):
//   {"parameter": "state", "entry": 0, "frameRate": 30, "sheet": "MultipleSprite/Units",
//    "clips": [
//      {"name": "attack", "state": 1, "length": 0.8, "loop": false,
//       "tracks": [
//         {"path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
//          "keys": [[0, 0], [0.4, -80], {"frame": 24, "value": 0}]},
//         {"path": "Body/Head", "property": "sprite", "keys": [[0, "HeadIdle"], [0.4, "HeadShout"]]}],
//       "events": [{"frame": 12, "name": "SetDamageMelee"},
//                  {"time": 0.1, "name": "PlaySoundRandom", "string": "Unit_swing"}]}]}
// "parameter" defaults to "state", "entry" to the first clip's state, "frameRate" to 30, "loop" to
// false, "path" to the animator's own node, "interpolation" to "linear" ("step", "smooth"). A clip gives
// "length" in seconds or "frames". Properties and their key values: "position" and "scale" [x, y] or
// [x, y, z], "rotation" z degrees, "euler" [x, y, z], "color" "#RRGGBBAA" or [r, g, b(, a)] from 0 to
// 1, "alpha" 0..1, "sprite" a sprite name of the track's or the controller's "sheet" (null for none),
// "active" true/false; sprite and active tracks always step. Events carry an optional "int", "float"
// and "string" argument.
class AnimatorController {
  public:
    using Json = nlohmann::ordered_json;

    // One (path, property) pair animated by some clip of the controller.
    struct Channel {
        std::size_t path = 0;
        AnimProperty property = AnimProperty::Position;
    };

    // Throws ResourceError for a missing or malformed file, or for any bad entry, naming the file and
    // the clip, track, key or event.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resPath);
    // The same checks on JSON that came from `resPath` (or from a template; `file` for messages).
    static AnimatorController FromJson(const Json& json, std::string_view resPath,
                                       const std::filesystem::path& file = {});

    const std::string& Path() const { return path_; }
    const std::string& Parameter() const { return parameter_; }
    int EntryState() const { return entryState_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    // The clip for a parameter value; nullptr when the controller has none.
    const AnimationClip* FindClip(int state) const;
    // Distinct child paths of all tracks, in first-use order.
    const std::vector<std::string>& Paths() const { return paths_; }
    const std::vector<Channel>& Channels() const { return channels_; }

  private:
    std::string path_;
    std::string parameter_ = "state";
    int entryState_ = 0;
    std::vector<AnimationClip> clips_;
    std::vector<std::string> paths_;
    std::vector<Channel> channels_;
};

}  // namespace engine
