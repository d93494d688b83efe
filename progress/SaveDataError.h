#pragma once
#include <stdexcept>
#include <string>

// A stored value of the player's record that cannot be read or written as the save format says: it does
// not decode, or it could not be read back after writing. The message names the storage key; nothing
// already stored has been changed when it is thrown.
class SaveDataError : public std::runtime_error {
  public:
    SaveDataError(std::string key, const std::string& message);

    // The storage key as the game names it ("UserInfo"), not its enciphered form.
    const std::string& Key() const { return m_sKey; }

  private:
    std::string m_sKey;
};
