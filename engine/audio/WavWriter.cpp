/*
 * Builds a WAV file in memory and then writes it to disk in one go. Encode appends the header
 * fields and samples in file order through the small Put helpers, which emit integers low byte
 * first whatever the machine's own byte order. Write calls Encode and reports any stream failure
 * as an exception.
 */
#include "engine/audio/WavWriter.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
    constexpr std::uint16_t kBitsPerSample = 16;
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * kBitsPerSample / 8);
    const std::size_t dataBytes = clip.Samples().size() * 2;
    // A RIFF size field is 32 bits; hours of audio would be needed to reach it.
    if (dataBytes > 0xFFFFFFFFu - 36u)
        throw std::runtime_error("audio clip \"" + clip.Name() + "\" is too long for a WAV file");

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the "fmt " chunk and 8 of the
    // "data" header, then the samples.
    PutU32(out, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second: stereo at 44100 Hz has a blockAlign of 2 * 16 / 8 = 4, giving 176400.
    PutU32(out, rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(dataBytes));
    for (float sample : clip.Samples()) PutU16(out, static_cast<std::uint16_t>(AudioClip::ToPcm16(sample)));
    return out;
}

void WavWriter::Write(const AudioClip& clip, const std::filesystem::path& file) {
    // Encoding comes first, so a clip that is too long throws before the existing file is
    // truncated.
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) throw std::runtime_error("cannot open " + file.string() + " for writing");
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure at that point shows only in a check made
    // afterwards.
    stream.close();
    if (!stream) throw std::runtime_error("could not write all of " + file.string());
}

}  // namespace engine
