#pragma once

// The shell's own screens and popups beyond the title's (intro, options, language, how to play,
// credits): registers their classes with the screen and popup managers. The main state machine calls
// it once at start-up; calling it again changes nothing.
namespace ShellScreens {
void Register();
}
