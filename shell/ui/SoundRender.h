#pragma once
#include <filesystem>
#include <ostream>

// `lanehold-sim render-sounds DIR`: writes every clip of the sound table as DIR/<eSound name>.wav
// (16-bit PCM, mono, 44100 Hz), making DIR when needed. Clips are read from the current resource root.
// Every clip that cannot be made (missing or broken descriptor, unwritable file) is named on `err` with
// the reason and the others are still written. Returns 0 when all were written, 1 otherwise.
int RenderAllSounds(const std::filesystem::path& dir, std::ostream& err);
