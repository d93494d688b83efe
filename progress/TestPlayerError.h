#pragma once
#include <stdexcept>
#include <string>

// A developer's test player that cannot be built: an unknown field, a name the game does not know, a
// value out of range. The message starts with the field's path, e.g. `player.units[1].level: ...`.
class TestPlayerError : public std::runtime_error {
  public:
    TestPlayerError(std::string field, const std::string& reason);

    const std::string& field() const { return m_sField; }

  private:
    std::string m_sField;
};
