// Fontconfig keeps its configuration and caches until FcFini; the font tests end the program with it,
// so that the leak checker of the sanitizer build sees only what the tests themselves leave behind.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontconfigEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};

const ::testing::Environment* const kFontconfig =
    ::testing::AddGlobalTestEnvironment(new FontconfigEnvironment);

}  // namespace
