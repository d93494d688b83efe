/*
 * Checks how an animator controller is built from JSON, how its errors are worded, and how the
 * cache shares loaded controllers. Parsing turns frames into seconds, sorts events, resolves
 * sprite names against a sheet, and packs each clip's keys into one block of floats. It also
 * gathers the channels of all clips, so that each clip knows which ones it leaves at rest. The
 * resource root and the caches are global state, so every test sets up its own directory and
 * clears them afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/anim/NameTable.h"
#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetCache.h"
#include "tests/common/TempDir.h"

namespace {

using engine::AnimatorController;
using engine::AnimProperty;
using engine::Interpolation;
using Json = nlohmann::ordered_json;

// Gives each test a resource directory of its own, with one sprite sheet in it. The error tests
// below build on it as well, since some of their cases look up sprites.
class AnimatorControllerTest : public ::testing::Test {
  protected:
    // The root has to point at the temporary directory before anything loads a resource. The
    // sheet's two sprites are the ones the sprite tracks name.
    void SetUp() override {
        engine::AppPaths::Instance().SetResourceRoot(dir.Path());
        Write("MultipleSprite/Units", R"({"sprites": [{"name": "HeadIdle", "size": [1, 1]},
                                                      {"name": "HeadShout", "size": [1, 1]}]})");
    }
    // The caches outlive a test. Without these resets, a later test could get a sheet or
    // controller that was read from an earlier test's directory.
    void TearDown() override {
        engine::AnimatorControllerCache::ResetForTests();
        engine::SpriteSheetCache::ResetForTests();
        engine::AppPaths::ResetForTests();
    }
    // Stores a resource under its path without the extension, creating the folders on the way. The
    // temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    void Write(const std::string& resPath, const std::string& text) {
        auto file = dir / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Parses straight from text, with no controller file and no cache. "Anim/Test" stands in as
    // the resource path and has to turn up in error messages.
    static AnimatorController Parse(const std::string& text) {
        return AnimatorController::FromJson(Json::parse(text), "Anim/Test");
    }

    // A member, so it exists before SetUp writes into it and is destroyed only after TearDown has
    // cleared the caches.
    lhtest::TempDir dir{"lanehold-anim"};
};

TEST_F(AnimatorControllerTest, ReadsClipsTracksAndEvents) {
    // The first clip is measured in frames and the second in seconds, and the keys use both the
    // short pair form and the object form. Clips, keys and events must all end up in seconds.
    const AnimatorController c = Parse(R"({
      "parameter": "SetState", "entry": 0, "frameRate": 30, "sheet": "MultipleSprite/Units",
      "clips": [
        {"name": "wait", "state": 0, "frames": 15, "loop": true,
         "tracks": [{"path": "Box", "property": "scale", "interpolation": "smooth",
                     "keys": [[0, [1, 1]], {"frame": 15, "value": [1.2, 0.9]}]}]},
        {"name": "ready", "state": 1, "length": 0.8,
         "tracks": [{"path": "Head", "property": "sprite", "keys": [[0, "HeadIdle"], [0.4, "HeadShout"], [0.6, null]]},
                    {"path": "Box", "property": "color", "keys": [[0, "#FF000080"], [0.8, [0, 1, 0]]]}],
         "events": [{"frame": 12, "name": "ShotProjectile", "int": 3},
                    {"time": 0.1, "name": "PlaySoundRandom", "string": "Unit_arrow", "float": 0.5}]}]})");

    EXPECT_EQ(c.Parameter(), "SetState");
    EXPECT_EQ(c.EntryState(), 0);
    ASSERT_EQ(c.Clips().size(), 2u);
    const auto& wait = *c.FindClip(0);
    EXPECT_TRUE(wait.loop);
    // 15 frames at 30 per second make 0.5 seconds.
    EXPECT_FLOAT_EQ(wait.length, 0.5f);
    ASSERT_EQ(wait.tracks.size(), 1u);
    EXPECT_EQ(wait.tracks[0].components, 2);
    EXPECT_EQ(wait.tracks[0].interpolation, Interpolation::Smooth);
    // The key at frame 15 falls exactly on the clip's end, which is still inside the clip.
    EXPECT_FLOAT_EQ(wait.tracks[0].times[1], 0.5f);

    const auto& ready = *c.FindClip(1);
    EXPECT_FALSE(ready.loop);
    ASSERT_EQ(ready.events.size(), 2u);
    EXPECT_EQ(ready.events[0].name, "PlaySoundRandom");  // time order
    EXPECT_EQ(ready.events[0].stringParameter, "Unit_arrow");
    EXPECT_FLOAT_EQ(ready.events[0].floatParameter, 0.5f);
    EXPECT_EQ(ready.events[1].name, "ShotProjectile");
    EXPECT_EQ(ready.events[1].intParameter, 3);
    // Frame 12 at 30 per second is 0.4, so this event comes after the one at 0.1 although the JSON
    // lists it first.
    EXPECT_FLOAT_EQ(ready.events[1].time, 0.4f);
    // The id must lead back to the same name through the shared table.
    EXPECT_EQ(engine::NameTable::Instance().Name(ready.events[1].id), "ShotProjectile");

    const auto& head = ready.tracks[0];
    // The JSON names no interpolation here: a sprite track steps by itself, as there is nothing
    // between two sprites.
    EXPECT_EQ(head.interpolation, Interpolation::Step);
    ASSERT_EQ(head.sprites.size(), 3u);
    EXPECT_EQ(head.sprites[1]->name, "HeadShout");
    // A null key keeps its place in the list as a null sprite, so sprites and key times still
    // match by index.
    EXPECT_EQ(head.sprites[2], nullptr);
    const auto& color = ready.tracks[1];
    // Colours are stored as four floats a key. The hex alpha 80 is 128 of 255, and a colour given
    // with three numbers gets an alpha of 1.
    EXPECT_EQ(color.values, (std::vector<float>{1, 0, 0, 128 / 255.0f, 0, 1, 0, 1}));
    // A pose reads every track's keys from one block per clip: each track's times, then its values
    // (none for a sprite track, whose keys are its sprites).
    EXPECT_EQ(ready.poseKeys, (std::vector<float>{0, 0.4f, 0.6f, 0, 0.8f, 1, 0, 0, 128 / 255.0f, 0, 1, 0, 1}));
    EXPECT_EQ(head.poseKeysAt, 0u);
    // The sprite track adds only its three times, so the colour track starts at 3 with its two
    // times, followed by eight values.
    EXPECT_EQ(color.poseKeysAt, 3u);
    // Two times followed by two values for each of the two keys, six floats in all.
    EXPECT_EQ(wait.poseKeys, (std::vector<float>{0, 0.5f, 1, 1, 1.2f, 0.9f}));

    // Box scale, Head sprite, Box color: each clip leaves the others' channels to rest.
    ASSERT_EQ(c.Channels().size(), 3u);
    // Box has two channels, scale and colour, but its path is listed once. Paths and channels
    // follow the order in which the clips first use them.
    EXPECT_EQ(c.Paths(), (std::vector<std::string>{"Box", "Head"}));
    EXPECT_EQ(c.Channels()[2].property, AnimProperty::Color);
    // Indexes into Channels(): the first clip drives only channel 0, so 1 and 2 rest, and the
    // second clip is the reverse.
    EXPECT_EQ(wait.restingChannels, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(ready.restingChannels, (std::vector<std::size_t>{0}));
    EXPECT_EQ(c.FindClip(7), nullptr);
}

// The first clip is the one listed first, not the one with the lowest state, so the entry is 3
// rather than 0. A clip without a name gets one made from its state.
TEST_F(AnimatorControllerTest, EntryDefaultsToTheFirstClip) {
    const AnimatorController c =
        Parse(R"({"clips": [{"state": 3, "length": 1}, {"state": 0, "length": 1}]})");
    EXPECT_EQ(c.EntryState(), 3);
    EXPECT_EQ(c.Parameter(), "state");
    EXPECT_EQ(c.FindClip(3)->name, "state 3");
}

// The message is only a part of the expected error text, so a case can leave out the surrounding
// position.
struct BadCase {
    const char* json;
    const char* message;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AnimatorControllerErrorTest : public AnimatorControllerTest,
                                    public ::testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorControllerErrorTest, NamesTheClipTrackKeyOrEvent) {
    try {
        Parse(GetParam().json);
        // Reached only when the parser accepts the faulty text; without it such a case would pass
        // silently.
        ADD_FAILURE() << "accepted " << GetParam().json;
    } catch (const engine::ResourceError& e) {
        EXPECT_EQ(e.Path(), "Anim/Test");
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only at the very start, so this demands
        // the path as a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Anim/Test: ", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, AnimatorControllerErrorTest,
    ::testing::Values(
        BadCase{R"({"clips": []})", "clips: expected a list of at least one clip"},
        BadCase{R"({"clip": []})", "unknown key 'clip'"},
        BadCase{R"({"clips": [{"state": 1, "lenght": 1}]})", "clip 0: unknown key 'lenght'"},
        BadCase{R"({"clips": [{"state": 1}]})", "clip 0 'state 1' (state 1): give either \"length\""},
        BadCase{R"({"clips": [{"state": 1, "length": 0}]})", "(state 1): length: must be above 0"},
        BadCase{R"({"clips": [{"state": 1.5, "length": 1}]})", "clip 0: state: expected a whole number"},
        BadCase{R"({"clips": [{"state": 1, "length": 1}, {"name": "b", "state": 1, "length": 1}]})",
                "clip 1 'b': state 1 already has a clip"},
        BadCase{R"({"entry": 2, "clips": [{"state": 1, "length": 1}]})", "entry: no clip has state 2"},
        BadCase{R"({"clips": [{"name": "attack", "state": 1, "length": 0.8,
                   "tracks": [{"path": "ArmR", "property": "rotation", "keys": [[0, 0], [0.9, 5]]}]}]})",
                "clip 0 'attack' (state 1): track 0 'ArmR': key 1: time 0.9 is outside the clip (0 to 0.8)"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "ArmR", "property": "rotation", "keys": [[0.5, 0], [0.5, 5]]}]}]})",
                "track 0 'ArmR': key 1: time 0.5 does not come after the previous key's"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "ArmR", "property": "spin", "keys": [[0, 0]]}]}]})",
                "track 0 'ArmR': property: unknown property 'spin'"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "position", "keys": [[0, [1, 2]], [1, [1, 2, 3]]]}]}]})",
                "track 0 'A': key 1: value: expected 2 numbers like the track's first key"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "position", "keys": [[0, 4]]}]}]})",
                "key 0: value: expected [x, y] or [x, y, z]"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "color", "keys": [[0, "#GG0000"]]}]}]})",
                "key 0: value: expected \"#RRGGBB\""},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "alpha", "keys": [{"time": 0, "frame": 2, "value": 1}]}]}]})",
                "key 0: give either \"time\" or \"frame\""},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "active", "interpolation": "linear", "keys": [[0, true]]}]}]})",
                "interpolation: sprite and active tracks can only \"step\""},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "A", "property": "rotation", "keys": [[0, 0]]},
                              {"path": "A", "property": "rotation", "keys": [[0, 1]]}]}]})",
                "track 1 'A': a second rotation track for the same part"},
        BadCase{R"({"clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "Head", "property": "sprite", "keys": [[0, "HeadIdle"]]}]}]})",
                "a sprite key needs a \"sheet\""},
        BadCase{R"({"sheet": "MultipleSprite/Units", "clips": [{"state": 1, "length": 1,
                   "tracks": [{"path": "Head", "property": "sprite", "keys": [[0, "HeadSleep"]]}]}]})",
                "key 0: value: sheet 'MultipleSprite/Units' has no sprite 'HeadSleep'"},
        BadCase{
            R"({"clips": [{"state": 1, "length": 0.8, "events": [{"time": 1.0, "name": "FallAniEnd"}]}]})",
            "(state 1): event 0: time 1 is outside the clip (0 to 0.8)"},
        BadCase{R"({"clips": [{"state": 1, "length": 1, "events": [{"time": 0.5}]}]})",
                "event 0: key \"name\" is required"},
        BadCase{
            R"({"clips": [{"state": 1, "length": 1, "events": [{"time": 0.5, "name": "X", "int": "3"}]}]})",
            "event 0: int: expected a whole number"}));

TEST_F(AnimatorControllerTest, CacheLoadsEachControllerOnce) {
    Write("Anim/Soldier", R"({"clips": [{"state": 0, "length": 1}]})");
    auto& cache = engine::AnimatorControllerCache::Instance();
    auto first = cache.Get("Anim/Soldier");
    EXPECT_EQ(first->Path(), "Anim/Soldier");
    // Equal pointers show that the second call shares the loaded controller instead of building
    // another.
    EXPECT_EQ(cache.Get("Anim/Soldier"), first);
    EXPECT_THROW(cache.Get("Anim/Nobody"), engine::ResourceError);
    // A failed load must leave no entry behind that would later look like a loaded controller.
    EXPECT_FALSE(cache.IsLoaded("Anim/Nobody"));

    // Valid JSON, but the clip gives neither a length nor a frame count, so the failure comes from
    // the controller's own checks.
    Write("Anim/Broken", R"({"clips": [{"state": 0}]})");
    try {
        cache.Get("Anim/Broken");
        ADD_FAILURE() << "accepted a clip without length";
    } catch (const engine::ResourceError& e) {
        // The file is named too, so the designer finds it.
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
    }
}

}  // namespace
