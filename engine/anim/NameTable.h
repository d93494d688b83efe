#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A small number standing for a name, so that animation events find their handlers by comparing
// numbers instead of texts every frame. 0 is the empty name.
using NameId = std::uint32_t;

// Every event name the animators have met, each given one id for the whole run. Ids are never taken
// back: clips loaded once keep theirs however many scenes come and go.
class NameTable {
  public:
    static NameTable& Instance();

    // The id of `name`, made on first sight. Looking up a known name does not allocate.
    NameId Intern(std::string_view name);
    // The id, or nothing (false) when the name was never interned.
    bool Find(std::string_view name, NameId& id) const;
    // "" for an id that was never handed out.
    std::string_view Name(NameId id) const;
    std::size_t Count() const { return names_.size(); }

    // True only the first time it is asked for this id: lets a problem with one name be logged once
    // per run instead of once per frame.
    bool FirstReport(NameId id);
    // Forgets which names were reported (the ids stay).
    static void ResetReportsForTests();

  private:
    NameTable();

    // A deque keeps every string where it is, so the views handed out by Name() stay valid.
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, NameId> ids_;
    std::vector<bool> reported_;
};

}  // namespace engine
