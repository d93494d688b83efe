#pragma once

// The platform layer's part of a restart of the game in the same process (after a restored backup):
// the service's own screens close, the platform services let go of the old record, and everything they
// know is read again — the link settings at once, the sign-in, the achievement lists and the game
// service's records when the title reads the record again and installs the services on it.
namespace PlatformManager {
void Restart();
}  // namespace PlatformManager
