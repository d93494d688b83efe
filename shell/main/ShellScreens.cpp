#include "shell/main/ShellScreens.h"

namespace ShellScreens {

void Register() {
    // Each shell screen and popup adds its registration here as it is built.
}

}  // namespace ShellScreens
