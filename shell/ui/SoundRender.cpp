/*
 * Walks the clip table once, synthesising and writing each sound before the next, and turns the
 * tally of failures into a process-style status.
 */
#include "shell/ui/SoundRender.h"

#include <exception>
#include <string>
#include <system_error>

#include "engine/audio/Synth.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Resources.h"
#include "shell/ui/SoundClipTable.h"

int RenderAllSounds(const std::filesystem::path& dir, std::ostream& err) {
    std::error_code ec;
    // This overload reports through ec instead of throwing; a directory that already exists is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "render-sounds: cannot make " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const SoundClipEntry& entry : SoundClipTable::Entries()) {
        const std::string path = SoundClipTable::PathOf(entry);
        const std::string name(EnumName(entry.sound));
        // The try sits inside the loop so that one failure doesn't end the run.
        try {
            engine::WavWriter::Write(engine::Synth::Load(path), dir / (name + ".wav"));
        } catch (const std::exception& error) {
            err << "render-sounds: " << name << ": " << error.what() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
