#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
struct DrawCommand;
struct Sprite;

// The screens a game wants drawn fast the first time they open, as templates with the node they open
// under and the scale they stand at. A painter that wants work for its idle time (the logo) stages
// them one at a time: the template is made under its parent, laid out as it would stand there, each
// image with a sprite (shown or not yet) is handed to the painter as the draw command it would give,
// and the copy is removed again in the same call. Nothing of it is ever drawn or reached by a pointer.
// The game registers the list; the engine knows nothing of what is in it.
class InterfaceWarmup {
  public:
    // An image whose picture the screen's code chooses from a sheet (a unit's face, a button's locked
    // look): it is made ahead with each of `sprites` of the sheet, or every sprite of it when none are
    // named. `node` is a path from the template's root, or a node's name.
    struct Alternates {
        std::string node;
        std::string sheet;
        std::vector<std::string> sprites = {};
    };
    // A template the screen's code adds under one of its nodes (a list's rows), by path from its root.
    struct Part {
        std::string under;
        std::string templatePath;
        std::vector<Alternates> alternates;
    };
    // Without a template path, `parent` gives a node that is there already (hidden parts of the
    // interface), which is laid out and handed over as it is.
    struct Entry {
        std::string templatePath;
        // Where the template opens; while it gives nullptr the list waits at this entry.
        std::function<Node*()> parent;
        float scale = 1.0f;
        std::vector<Part> parts;
        std::vector<Alternates> alternates;
    };
    using Sink = std::function<void(const DrawCommand& command, std::shared_ptr<const Sprite> sprite)>;

    static InterfaceWarmup& Instance();
    static void ResetForTests();

    void Add(Entry entry);
    void Clear();
    std::size_t Size() const { return entries_.size(); }
    // Entries staged since the last Restart.
    std::size_t Staged() const { return next_; }
    bool Done() const { return stopped_ || next_ >= entries_.size(); }
    // From the first entry again: the window's size or scale changed, so the pictures made belong to
    // the old size.
    void Restart() {
        next_ = 0;
        stopped_ = false;
    }
    // Stages nothing more until the next Restart (Staged() keeps how far it came).
    void Stop() { stopped_ = true; }

    // The game says the window shows a picture that does not change (the logo standing): frames may
    // then take long, and the big pictures are made.
    void SetStillPicture(bool still) { still_ = still; }
    bool StillPicture() const { return still_; }

    // Stages the next entry into `sink`; false when every entry has been staged or the next one's parent
    // is not there yet. A template that cannot be made is skipped with a warning (the screen reports it
    // when it opens).
    bool StageNext(const Sink& sink);

  private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    bool still_ = false;
    bool stopped_ = false;
};

}  // namespace engine
