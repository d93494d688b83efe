// The lobby's render tests open fonts; fontconfig keeps its configuration until FcFini, so the program
// ends it once every test has run and the leak checker of the sanitizer build sees only what the tests
// leave behind.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontconfigAtExit : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};

const ::testing::Environment* const kFontconfigAtExit =
    ::testing::AddGlobalTestEnvironment(new FontconfigAtExit);

}  // namespace
