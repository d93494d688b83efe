/*
 * Keeps texts in a key-value store with names and values both enciphered with AES-128 and written
 * as Base64. The length of the plain key name picks one of ten ciphers, so writing and reading
 * agree without storing the choice. SetString and GetString rest on Encipher and Decipher;
 * CheckAesSaveData uses them to move older plain values over, and KeyNameOf finds the name behind
 * a stored key. Attach has to run before Instance, which throws otherwise.
 */
#include "progress/Aes128Storage.h"

#include <memory>
#include <utility>

#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/storage/StoreTransaction.h"

namespace {

// The two values earlier versions kept in plain text, in the order they are moved.
constexpr const char* kMigratedKeys[] = {"UserInfo", "UserGoods"};

// Empty until Attach and again after ResetForTests; as a function's static it is built on first
// use.
std::unique_ptr<Aes128Storage>& TheInstance() {
    static std::unique_ptr<Aes128Storage> instance;
    return instance;
}

// The number of code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), or nothing for anything else.
std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        // The smallest code point that needs this many bytes; anything lower is an overlong form.
        // The bytes C0 80 decode to 0, below 0x80, and are refused.
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1;
            code = lead & 0x1f;
            minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2;
            code = lead & 0x0f;
            minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // Stops before reading past the end: a three-byte sequence starting at index 1 of a 3-byte
        // text would need index 3.
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return std::nullopt;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3f);
        }
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

[[noreturn]] void FailDecode(std::string_view key, const std::string& reason) {
    throw SaveDataError(std::string(key), "stored value " + Quoted(key) + " does not decode: " + reason);
}

}  // namespace

Aes128Storage::KeyTexts Aes128Storage::LoadKeys() {
    // Outside the try, so a load failure passes on as it is; only errors from ParseKeys, which
    // does not know the file, are thrown again with it.
    const nlohmann::ordered_json settings = engine::Resources::Instance().LoadJson(kKeysResource);
    const std::filesystem::path file = engine::Resources::Instance().FullPath(kKeysResource);
    try {
        return ParseKeys(settings,
                         std::string("resource '") + kKeysResource + "' (file " + file.string() + ")");
    } catch (const engine::ResourceError& e) {
        throw engine::ResourceError(kKeysResource, file, e.what());
    }
}

// The checks run in order, each relying on the one before: `found` is used only once it is known
// to exist. `fail` always throws, so code after a failed check is not reached.
Aes128Storage::KeyTexts Aes128Storage::ParseKeys(const nlohmann::ordered_json& settings,
                                                 std::string_view source) {
    const std::string where(source);
    auto fail = [&](const std::string& reason) -> void {
        throw engine::ResourceError(std::string(kKeysResource), {}, where + ": " + reason);
    };
    if (!settings.is_object()) fail("expected an object with \"AESKeys\"");
    const auto found = settings.find("AESKeys");
    if (found == settings.end()) fail("\"AESKeys\" is missing");
    if (!found->is_array()) fail("\"AESKeys\" must be an array of texts");
    // The count and the order of the texts both matter, because KeyIndexFor picks by position; a
    // changed order would make values already stored undecipherable.
    if (found->size() != kKeyCount)
        fail("\"AESKeys\" must hold exactly 10 texts, found " + std::to_string(found->size()));
    KeyTexts keys;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const auto& entry = (*found)[i];
        const std::string at = "\"AESKeys\"[" + std::to_string(i) + "]";
        if (!entry.is_string()) fail(at + " must be a text");
        const auto& text = entry.get_ref<const std::string&>();
        bool ascii = true;
        for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // The AES key is the text's bytes, so 16 characters only make a 128-bit key when each is a byte.
        if (text.size() != kKeyLength || !ascii)
            fail(at + " must be exactly 16 ASCII characters, found " + std::to_string(text.size()) +
                 " bytes" + (ascii ? "" : " with non-ASCII characters"));
        keys[i] = text;
    }
    return keys;
}

Aes128Storage::Aes128Storage(engine::KeyValueStore& store, const KeyTexts& keys) : m_pStore(store) {
    m_Ciphers.reserve(kKeyCount);
    for (const auto& key : keys) {
        // Checked again because callers can pass key texts that did not come through ParseKeys.
        if (key.size() != kKeyLength)
            throw SaveDataError({}, "cipher key texts must be 16 bytes, found " + std::to_string(key.size()));
        m_Ciphers.emplace_back(key);
    }
}

void Aes128Storage::Attach(engine::KeyValueStore& store) {
    Attach(store, LoadKeys());
}

void Aes128Storage::Attach(engine::KeyValueStore& store, const KeyTexts& keys) {
    // The new storage is built before the old one is dropped, so a throwing constructor leaves the
    // old one in place. After a successful call, references taken from Instance earlier are no
    // longer valid.
    TheInstance() = std::make_unique<Aes128Storage>(store, keys);
}

bool Aes128Storage::Attached() {
    return TheInstance() != nullptr;
}

Aes128Storage& Aes128Storage::Instance() {
    if (!TheInstance()) throw SaveDataError({}, "the enciphered storage is used before a store was attached");
    return *TheInstance();
}

void Aes128Storage::ResetForTests() {
    TheInstance().reset();
}

// Counts characters, not bytes: "UserInfo" has 8 and picks index 8, "UserGoods" picks 9, and a
// name of 12 characters picks 2.
std::size_t Aes128Storage::KeyIndexFor(std::string_view key) {
    const std::optional<std::size_t> length = Utf8Length(key);
    if (!length)
        throw SaveDataError(std::string(key), "storage key name " + Quoted(key) + " is not UTF-8 text");
    return *length % kKeyCount;
}

// `key` only picks the cipher. Nothing random goes in, so equal input gives equal output, which
// looking up enciphered key names depends on.
std::string Aes128Storage::Encipher(std::string_view key, std::string_view text) const {
    const engine::Aes128Ecb& cipher = m_Ciphers[KeyIndexFor(key)];
    return engine::Base64::Encode(cipher.Encrypt(engine::Aes128Ecb::ZeroPad(engine::AsBytes(text))));
}

std::string Aes128Storage::Decipher(std::string_view key, std::string_view stored) const {
    const engine::Aes128Ecb& cipher = m_Ciphers[KeyIndexFor(key)];
    engine::Bytes blocks;
    try {
        blocks = engine::Base64::Decode(stored);
    } catch (const engine::CryptoError& e) {
        FailDecode(key, std::string("bad Base64 (") + e.what() + ")");
    }
    if (blocks.size() % engine::Aes128Ecb::kBlockSize != 0)
        FailDecode(key, std::to_string(blocks.size()) + " bytes are not whole 16-byte blocks");
    const engine::Bytes plain = cipher.Decrypt(blocks);
    // A view into `plain` with the zero padding cut off, so the result is copied out before
    // `plain` goes away.
    const std::string_view text = engine::AsText(plain).substr(0, engine::Aes128Ecb::UnpaddedSize(plain));
    // Deciphering with the wrong key, or a changed byte, gives noise that is almost never UTF-8.
    if (!Utf8Length(text))
        FailDecode(key, "the deciphered bytes are not UTF-8 text (wrong key or damaged value)");
    return std::string(text);
}

std::string Aes128Storage::EncipheredKey(std::string_view key) const {
    // The name is both the text and what picks its cipher, so a name and its value share one
    // cipher.
    return Encipher(key, key);
}

void Aes128Storage::SetString(std::string_view key, std::string_view value) {
    const std::string storedKey = EncipheredKey(key);
    // Decipher refuses anything but UTF-8, so such a value could be written but not read back.
    if (!Utf8Length(value))
        throw SaveDataError(std::string(key),
                            "cannot store " + Quoted(key) + ": the value is not UTF-8 text");
    if (!value.empty() && value.back() == '\0')
        throw SaveDataError(
            std::string(key),
            "cannot store " + Quoted(key) + ": the value ends in a zero character, which reading drops");
    m_pStore.SetString(storedKey, Encipher(key, value));
}

bool Aes128Storage::HasKey(std::string_view key) const {
    return m_pStore.HasKey(EncipheredKey(key));
}

std::string Aes128Storage::GetString(std::string_view key) const {
    const std::string storedKey = EncipheredKey(key);
    const std::optional<engine::ValueType> type = m_pStore.TypeOf(storedKey);
    // A missing key reads as an empty text, just like a stored empty one; HasKey tells them apart.
    if (!type) return {};
    if (*type != engine::ValueType::String) FailDecode(key, "it is stored as a number, not as text");
    return Decipher(key, m_pStore.GetString(storedKey));
}

// Can be run again: a value already moved has no plain key left and is skipped. A plain value that
// is still there overwrites an enciphered one of the same name.
void Aes128Storage::CheckAesSaveData() {
    for (const char* key : kMigratedKeys) {
        const std::optional<engine::ValueType> type = m_pStore.TypeOf(key);
        if (!type) continue;
        if (*type != engine::ValueType::String)
            throw SaveDataError(
                key, "plain stored value " + Quoted(key) + " is a number, not text; it was left as it is");
        const std::string plain = m_pStore.GetString(key);
        // One transaction per value, so a failure on "UserGoods" comes after "UserInfo" is already
        // committed.
        engine::StoreTransaction transaction(m_pStore);
        SetString(key, plain);
        // HasKey is needed because an empty plain value would equal the empty text GetString
        // returns for a missing key.
        if (!HasKey(key) || GetString(key) != plain)
            throw SaveDataError(key, "the enciphered copy of " + Quoted(key) +
                                         " does not read back; the plain value was kept");
        // The plain value goes only after its copy has been read back and compared.
        m_pStore.DeleteKey(key);
        transaction.Commit();
    }
}

std::optional<std::string> Aes128Storage::KeyNameOf(std::string_view storedKey) const {
    engine::Bytes blocks;
    try {
        blocks = engine::Base64::Decode(storedKey);
    } catch (const engine::CryptoError&) {
        return std::nullopt;
    }
    // A plain key can be well-formed Base64 by chance: "UserInfo" decodes to 6 bytes, which is no
    // whole block, and gives nothing here.
    if (blocks.empty() || blocks.size() % engine::Aes128Ecb::kBlockSize != 0) return std::nullopt;
    // The name's length picks the cipher, but the name is not known yet, so the ciphers are tried
    // in turn.
    for (std::size_t index = 0; index < kKeyCount; ++index) {
        const engine::Bytes plain = m_Ciphers[index].Decrypt(blocks);
        const std::string_view name = engine::AsText(plain).substr(0, engine::Aes128Ecb::UnpaddedSize(plain));
        const std::optional<std::size_t> length = Utf8Length(name);
        // Only the key its own length picks gives a name back, and that name must encipher to the same text.
        if (length && *length % kKeyCount == index && EncipheredKey(name) == storedKey)
            return std::string(name);
    }
    return std::nullopt;
}
