/*
 * Renders the sound clips to WAV files in temporary directories and measures what is on disk:
 * format, loudness, headroom, length and whether neighbouring variants differ. A small reader
 * turns each file back into samples, so the checks do not depend on the renderer's own buffers.
 * The other two tests match the descriptor files against the clip table, and render from a
 * resource root that holds one good and one broken descriptor. That root is process-wide state, so
 * the test that replaces it also resets it.
 */
#include "shell/ui/SoundRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "shell/ui/SoundClipTable.h"
#include "tests/common/TempDir.h"

namespace {

// The zero defaults double as the failure result: ReadWav returns them untouched for a bad file,
// and the caller's check of the rate then stops the test.
struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

Wav ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    Wav wav;
    // A missing file reads as zero bytes and leaves here too. The size test must come first,
    // because the header fields are read by fixed index.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return wav;
    wav.channels = b[22] | (b[23] << 8);
    // Little-endian: 44100 is stored as the bytes 68, 172, 0, and 68 + 172 x 256 = 44100.
    wav.rate = b[24] | (b[25] << 8) | (b[26] << 16);
    wav.bits = b[34] | (b[35] << 8);
    // Samples are taken to start right after a 44-byte header, and an odd last byte is dropped.
    // The cast restores the sign: bytes 255, 255 give 65535, which becomes -1.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)));
    return wav;
}

bool IsMusic(eSound sound) {
    return EnumName(sound).substr(0, 4) == "BGM_";
}

// Renders every shipped clip once, as `lanehold-sim render-sounds` does, and measures each file.
TEST(SoundRenderTest, EveryShippedClipRendersAudiblyWithoutClipping) {
    lhtest::TempDir dir;
    std::ostringstream err;
    ASSERT_EQ(RenderAllSounds(dir / "out", err), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    std::vector<std::pair<eSound, std::vector<std::int16_t>>> rendered;
    for (const SoundClipEntry& entry : SoundClipTable::Entries()) {
        const std::string name(EnumName(entry.sound));
        const Wav wav = ReadWav(dir / "out" / (name + ".wav"));
        // The measurements below divide by the rate and assume one 16-bit channel, so a wrong
        // format ends the test here.
        ASSERT_EQ(wav.rate, 44100) << name;
        ASSERT_EQ(wav.channels, 1) << name;
        ASSERT_EQ(wav.bits, 16) << name;
        double energy = 0.0;
        int peak = 0;
        int nearFull = 0;
        for (std::int16_t s : wav.samples) {
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            nearFull += std::abs(static_cast<int>(s)) >= 32440;  // within 0.1 dB of full scale
        }
        const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        // Level relative to full scale: -30 dB is an RMS of about 1036. Pure silence gives minus
        // infinity and an empty clip gives NaN, and both fail the check.
        const double rmsDb = 20.0 * std::log10(std::sqrt(energy / wav.samples.size()) / 32767.0);
        EXPECT_GT(rmsDb, -30.0) << name << " is nearly silent";
        EXPECT_LT(peak, 32767) << name;
        EXPECT_EQ(nearFull, 0) << name;
        if (IsMusic(entry.sound)) {
            const bool once = entry.sound == eSound::BGM_win || entry.sound == eSound::BGM_lose;
            // A battle's loop plays for minutes: at least a minute before it comes round again.
            const bool battle = entry.sound == eSound::BGM_StageCh1 || entry.sound == eSound::BGM_Endless;
            EXPECT_GE(seconds, once ? 3.0 : battle ? 60.0 : 8.0) << name;
            EXPECT_LE(seconds, once ? 15.0 : 90.0) << name;
        } else {
            EXPECT_GE(seconds, 0.1) << name;
            EXPECT_LE(seconds, 2.2) << name;
        }
        rendered.emplace_back(entry.sound, wav.samples);
    }
    // The recorded variants of one sound must not sound alike: none may repeat the one before it.
    for (std::size_t i = 1; i < rendered.size(); ++i) {
        const std::string name(EnumName(rendered[i].first));
        const std::string before(EnumName(rendered[i - 1].first));
        // Neighbours in the table count as variants when their names differ only in the last
        // character, as "Hit1" and "Hit2" would. Variants that are not adjacent in the table are
        // not compared.
        if (name.size() > 3 && before.substr(0, before.size() - 1) == name.substr(0, name.size() - 1)) {
            EXPECT_NE(rendered[i].second, rendered[i - 1].second) << name << " repeats " << before;
        }
    }
}

TEST(SoundRenderTest, EveryShippedDescriptorBelongsToTheTable) {
    std::set<std::string> known;
    for (const SoundClipEntry& entry : SoundClipTable::Entries()) known.insert(SoundClipTable::PathOf(entry));
    const std::filesystem::path root = engine::AppPaths::Instance().ResourceRoot();
    int files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root / "Sound")) {
        if (item.path().extension() != ".json") continue;
        ++files;
        std::string path = std::filesystem::relative(item.path(), root).replace_extension().generic_string();
        EXPECT_TRUE(known.count(path)) << path << " is not in the clip table";
    }
    // Each file found is in the table, so equal counts also prove that no table path lacks its
    // file.
    EXPECT_EQ(files, static_cast<int>(known.size()));
}

TEST(SoundRenderTest, ClipsThatCannotBeMadeAreNamedAndTheRestStillWritten) {
    lhtest::TempDir resources;
    const std::filesystem::path button = resources / "Sound" / "SoundFx" / "UI" / "Common_button.json";
    std::filesystem::create_directories(button.parent_path());
    // The unnamed stream closes at the end of the statement, so the descriptor is fully written
    // before rendering starts.
    std::ofstream(button)
        << R"({"kind": "effect", "layers": [{"wave": "sine", "freq": 1500, "duration": 0.05}]})";
    std::ofstream(resources / "Sound" / "SoundFx" / "UI" / "Common_select.json") << R"({"kind": "effect")";
    engine::AppPaths::Instance().SetResourceRoot(resources.Path());

    lhtest::TempDir out;
    std::ostringstream err;
    EXPECT_EQ(RenderAllSounds(out.Path(), err), 1);
    // Reset before the checks, so that the temporary root does not reach later tests.
    engine::AppPaths::ResetForTests();
    EXPECT_TRUE(std::filesystem::exists(out / "Common_button.wav"));
    EXPECT_FALSE(std::filesystem::exists(out / "Common_select.wav"));
    const std::string text = err.str();
    EXPECT_NE(text.find("Common_select: "), std::string::npos) << text;
    EXPECT_NE(text.find("BGM_Lobby: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Common_button: "), std::string::npos) << text;
    // One line for each clip that failed, which is the whole table except Common_button.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              static_cast<long>(SoundClipTable::Entries().size()) - 1);
}

}  // namespace
