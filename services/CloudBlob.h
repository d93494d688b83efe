#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The saved-games blob of the cloud backup. Its layers, outermost first:
//   the blob      UTF-8 bytes of a Base64 text;
//   the record    a binary serialisation stream holding one string: a serialisation header, one
//                 length-prefixed string record (object id 1), the message end; zero bytes may follow;
//   the string    the saved game's name, ":", then the JSON text of the player's whole record.
// Every reader step checks what it reads and throws CloudBlobError saying which layer is wrong and
// where, so that a damaged or foreign file is refused with a message instead of being half read.
class CloudBlob {
  public:
    CloudBlob() = delete;

    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // The saved game's name, the prefix of the string before its ":".
    static constexpr std::string_view CloudFileName = "LH_GameData";

    // Name ":" json, serialised, Base64-encoded. `json` must be UTF-8 (it comes from the JSON writer).
    static std::string Encode(std::string_view json, std::string_view name = CloudFileName);
    // The JSON text after the name and ":"; Error when any layer is damaged or the name differs.
    static std::string Decode(std::string_view blob, std::string_view name = CloudFileName);

    // The layers on their own, for the tools and the tests.
    static std::vector<std::uint8_t> SerializeString(std::string_view text);
    static std::string DeserializeString(const std::vector<std::uint8_t>& stream);
    static std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Base64Decode(std::string_view text);
    static bool IsValidUtf8(std::string_view text);
};
