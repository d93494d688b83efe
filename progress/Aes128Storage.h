#pragma once
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/Aes128Ecb.h"
#include "engine/storage/KeyValueStore.h"
#include "progress/SaveDataError.h"

// The enciphered part of the save: "UserInfo" and "UserGoods" are kept with both key name and value
// enciphered, the rest of the store is plain.
//
// Format, fixed because existing saves must stay readable: AES-128-ECB, the key being entry
// (number of characters of the key name) mod 10 of the ten texts in Settings/StorageKeys; the text's
// UTF-8 bytes padded with zero bytes to whole 16-byte blocks (nothing added to whole blocks); Base64 with
// "=" padding. The same key name always enciphers to the same storage key, which is how it is found.
//
// The keys ship with the game, so this hides the values from a casual look and nothing more: anyone
// with the game's files can read and change them, and ECB with no check value means a change is noticed
// only when it no longer decodes. Reading is therefore strict: a value that does not decode throws
// SaveDataError naming the key instead of answering garbage.
class Aes128Storage {
  public:
    static constexpr std::size_t kKeyCount = 10;
    static constexpr std::size_t kKeyLength = 16;
    static constexpr const char* kKeysResource = "Settings/StorageKeys";
    using KeyTexts = std::array<std::string, kKeyCount>;

    // The ten key texts from Settings/StorageKeys ({"AESKeys": [...]}). Throws engine::ResourceError
    // naming the file unless there are exactly ten, each exactly 16 ASCII characters.
    static KeyTexts LoadKeys();
    // The same check on JSON from anywhere; `source` names it in the messages.
    static KeyTexts ParseKeys(const nlohmann::ordered_json& settings, std::string_view source);

    // Works on `store`, which must outlive this object.
    Aes128Storage(engine::KeyValueStore& store, const KeyTexts& keys);

    // The game's instance, given its store and the shipped keys at start-up. Instance() throws
    // SaveDataError when nothing was attached, rather than writing the record nowhere.
    static void Attach(engine::KeyValueStore& store);
    static void Attach(engine::KeyValueStore& store, const KeyTexts& keys);
    static bool Attached();
    static Aes128Storage& Instance();
    static void ResetForTests();

    // Stores `value` enciphered under the enciphered form of `key`. Throws SaveDataError, storing
    // nothing, for a key or value that is not UTF-8 and for a value that ends in a zero character (the
    // padding would eat it); engine::StoreError when the store fails.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // The deciphered value without its trailing zero padding; "" when the key is absent. Throws
    // SaveDataError naming the key when the stored value does not decode.
    std::string GetString(std::string_view key) const;
    // Moves plain "UserInfo" and then "UserGoods", written by earlier versions, into enciphered storage.
    // For each, the enciphered copy is written and read back and only then is the plain key deleted, in
    // one transaction, so that a crash or a failure leaves the plain value in place. A plain value that
    // cannot be moved throws SaveDataError and stays as it is.
    void CheckAesSaveData();

    // The storage key under which `key` is kept.
    std::string EncipheredKey(std::string_view key) const;
    // The enciphered form of `text` under the key chosen by `key`'s name.
    std::string Encipher(std::string_view key, std::string_view text) const;
    // The reverse of Encipher; throws SaveDataError naming `key`.
    std::string Decipher(std::string_view key, std::string_view stored) const;
    // The key name behind a stored key, when it is one of ours (the save tool lists the store with it).
    std::optional<std::string> KeyNameOf(std::string_view storedKey) const;

    // The index into the key texts used for `key`: its number of characters mod 10.
    static std::size_t KeyIndexFor(std::string_view key);

  private:
    engine::KeyValueStore& m_pStore;
    std::vector<engine::Aes128Ecb> m_Ciphers;
};
