/*
 * Turns a saved game's JSON text into a Base64 blob and back. Encode joins the name and the JSON,
 * wraps them in a binary record and encodes that; Decode undoes the layers in the opposite order
 * and checks each one before the next is opened. The functions share no state: each takes its
 * whole input and returns a new value. Reading goes through a small bounds-checked cursor, and
 * damage found at any layer leaves as CloudBlob::Error. The writer and the reader must agree on
 * the field order, so a change to one needs the same change to the other.
 */
#include "services/CloudBlob.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Record types of the serialisation stream that a single string needs.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
// A length prefix has at most five 7-bit groups, and the length must fit a signed 32-bit count.
constexpr int kMaxLengthGroups = 5;
constexpr std::uint64_t kMaxStringLength = 0x7fffffff;

// Appends the number low byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00
// and -1 becomes ff ff ff ff. Shifting the unsigned copy keeps the sign bit from spreading.
void PutInt32(Bytes& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// A forward cursor over the record. pos_ never passes the end, because each read checks the bytes
// left before it moves. The bytes are held by reference, so the vector must outlive the reader.
class Reader {
  public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    // `what` only names the field for the error message.
    std::uint8_t Byte(const char* what) {
        if (pos_ >= bytes_.size())
            throw CloudBlob::Error("the record ends inside " + std::string(what) + " at byte " +
                                   std::to_string(pos_));
        return bytes_[pos_++];
    }
    std::int32_t Int32(const char* what) {
        std::uint32_t bits = 0;
        // The byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t{Byte(what)} << (8 * i);
        return static_cast<std::int32_t>(bits);
    }
    void Expect(std::int32_t expected, const char* what) {
        // Kept before the read, so that the message points at the number's first byte and not past
        // its last.
        const std::size_t at = pos_;
        const std::int32_t value = Int32(what);
        if (value != expected)
            throw CloudBlob::Error("the record's " + std::string(what) + " at byte " + std::to_string(at) +
                                   " is " + std::to_string(value) + ", expected " + std::to_string(expected));
    }
    std::string Text(std::uint64_t length) {
        // Comparing with the bytes left cannot wrap, as pos_ + length could, and it refuses a
        // false length before any memory is taken for the text.
        if (length > bytes_.size() - pos_)
            throw CloudBlob::Error("the record's string claims " + std::to_string(length) +
                                   " bytes but only " + std::to_string(bytes_.size() - pos_) + " follow");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_),
                         static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return text;
    }
    std::size_t Position() const { return pos_; }

  private:
    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::vector<std::uint8_t> CloudBlob::SerializeString(std::string_view text) {
    Bytes out;
    // The framing takes at most 28 bytes while the length fits five groups: 17 for the header, 5
    // before the length, 5 of length and 1 at the end.
    out.reserve(text.size() + 32);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(kBinaryObjectString);
    PutInt32(out, kRootId);
    // The length in bytes, seven bits a byte, lowest first; the high bit says another byte follows.
    std::uint64_t length = text.size();
    // The body runs at least once, so an empty text still writes its length as one zero byte. 300
    // gives ac 02: the low seven bits, 0x2c, with the high bit set, then 2.
    do {
        std::uint8_t group = length & 0x7f;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out.push_back(group);
    } while (length != 0);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kMessageEnd);
    return out;
}

std::string CloudBlob::DeserializeString(const std::vector<std::uint8_t>& stream) {
    Reader in(stream);
    if (const std::uint8_t type = in.Byte("the header"); type != kSerializedStreamHeader)
        throw Error("the record does not start with a serialisation header (record type " +
                    std::to_string(type) + ")");
    in.Expect(kRootId, "root id");
    in.Expect(kHeaderId, "header id");
    in.Expect(kMajorVersion, "major version");
    in.Expect(kMinorVersion, "minor version");
    if (const std::uint8_t type = in.Byte("the string record"); type != kBinaryObjectString)
        throw Error("the record holds a record of type " + std::to_string(type) + " where a string belongs");
    in.Expect(kRootId, "string object id");
    std::uint64_t length = 0;
    for (int group = 0;; ++group) {
        // Tested before the read, so a fifth byte that still announces another is refused. The
        // largest shift is therefore 28. For ac 02 the loop gathers 0x2c, then 2 << 7, which makes
        // 300.
        if (group == kMaxLengthGroups) throw Error("the record's string length prefix is too long");
        const std::uint8_t byte = in.Byte("the string length");
        length |= std::uint64_t{byte & 0x7fu} << (7 * group);
        if ((byte & 0x80) == 0) break;
    }
    // Five groups can carry 35 bits, so a prefix of permitted size can still name a length beyond
    // the limit.
    if (length > kMaxStringLength) throw Error("the record's string length is out of range");
    std::string text = in.Text(length);
    if (const std::uint8_t type = in.Byte("the message end"); type != kMessageEnd)
        throw Error("the record's string is followed by a record of type " + std::to_string(type) +
                    " instead of the message end");
    // Whatever follows the message end (the writer's buffer may hold zero bytes there) is not read.
    if (!IsValidUtf8(text)) throw Error("the record's string is not UTF-8 text");
    return text;
}

std::string CloudBlob::Base64Encode(const std::vector<std::uint8_t>& bytes) {
    return engine::Base64::Encode(bytes);
}

std::vector<std::uint8_t> CloudBlob::Base64Decode(std::string_view text) {
    // A file a person has opened in an editor may have gained a final line break.
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    try {
        const engine::Bytes bytes = engine::Base64::Decode(text);
        return {bytes.begin(), bytes.end()};
    } catch (const engine::CryptoError& e) {
        // Callers thus have one error type to catch for all layers.
        throw Error(std::string("the backup is not Base64 text (") + e.what() + ")");
    }
}

// Takes the number of continuation bytes from the lead byte, gathers the code point and then
// checks its range. e2 82 ac gives 2, then 0x82, then 0x20ac, which is accepted. Empty text is
// valid.
bool CloudBlob::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int follow = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            follow = 1;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            follow = 2;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            follow = 3;
            code = c & 0x07;
        } else {
            // A continuation byte with no lead (0x80 to 0xbf) or a byte from 0xf8 up.
            return false;
        }
        // The bytes left include the lead byte itself, so they must number more than `follow`; a
        // lone c3 at the end has 1 left and fails.
        if (text.size() - i <= static_cast<std::size_t>(follow)) return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values beyond the last code point are not UTF-8.
        constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum is picked by the number of continuation bytes: c0 80 decodes to 0, below the
        // 0x80 that two bytes must reach.
        if (code < kMinimum[follow] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

std::string CloudBlob::Encode(std::string_view json, std::string_view name) {
    std::string joined;
    joined.reserve(name.size() + 1 + json.size());
    joined.append(name).append(":").append(json);
    return Base64Encode(SerializeString(joined));
}

// The JSON is returned as it stands, not parsed. A string that ends right after the ":" gives an
// empty result.
std::string CloudBlob::Decode(std::string_view blob, std::string_view name) {
    if (!IsValidUtf8(blob)) throw Error("the backup is not UTF-8 text");
    const std::string text = DeserializeString(Base64Decode(blob));
    // The size test comes first, so that text[name.size()] is a real character when it is compared
    // with ":".
    if (text.size() <= name.size() || text.compare(0, name.size(), name) != 0 || text[name.size()] != ':')
        throw Error("the backup's string does not start with \"" + std::string(name) + ":\"");
    return text.substr(name.size() + 1);
}
