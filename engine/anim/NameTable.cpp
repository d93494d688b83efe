/*
 * Gives names consecutive ids and maps them both ways. Three members grow in step: names_[id]
 * holds the text, ids_ finds the id through a view of that text, and reported_[id] marks names
 * already reported.
 */
#include "engine/anim/NameTable.h"

namespace engine {

NameTable& NameTable::Instance() {
    static NameTable instance;
    return instance;
}

NameTable::NameTable() {
    // Takes id 0 for the empty name, so the first other name gets 1.
    names_.emplace_back();
    ids_.emplace(std::string_view(names_.back()), 0);
    reported_.push_back(false);
}

NameId NameTable::Intern(std::string_view name) {
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    const auto id = static_cast<NameId>(names_.size());
    names_.emplace_back(name);
    // The key must view the stored string, not the caller's text, which may be gone after the
    // call.
    ids_.emplace(std::string_view(names_.back()), id);
    reported_.push_back(false);
    return id;
}

bool NameTable::Find(std::string_view name, NameId& id) const {
    auto it = ids_.find(name);
    if (it == ids_.end()) return false;
    id = it->second;
    return true;
}

std::string_view NameTable::Name(NameId id) const {
    return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
}

bool NameTable::FirstReport(NameId id) {
    // An id that was never handed out answers false, as if already reported.
    if (id >= reported_.size() || reported_[id]) return false;
    reported_[id] = true;
    return true;
}

void NameTable::ResetReportsForTests() {
    NameTable& table = Instance();
    table.reported_.assign(table.reported_.size(), false);
}

}  // namespace engine
