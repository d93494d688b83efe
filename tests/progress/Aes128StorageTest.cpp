/*
 * Checks how Aes128Storage keeps texts in a key-value store: the exact Base64 format, the choice
 * of key, round trips, refusals, the move of plain values into enciphered form, and the shape of
 * the key settings. The fixture tests look at two layers at once: storage_ enciphers and
 * deciphers, while store_ beneath it shows what was really written. The migration tests use a
 * store that logs its writes and can fail one of them, because there the order of the writes
 * matters as much as the result.
 */
#include "progress/Aes128Storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"
#include "engine/crypto/Base64.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "tests/common/TempDir.h"

namespace {

using engine::MemoryKeyValueStore;

// Fifteen fixed characters and the slot number 0 to 9 make sixteen bytes, the length of an AES-128
// key. The last digit makes the keys distinct, so a wrong choice of slot changes the ciphertext.
Aes128Storage::KeyTexts TestKeys() {
    Aes128Storage::KeyTexts keys;
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "lanehold-test-k" + std::to_string(i);
    return keys;
}

// Every key and value of a store, to prove that a failed operation wrote nothing.
std::map<std::string, std::string> Snapshot(const engine::KeyValueStore& store) {
    // The type is dropped, so integer 5 and the text "5" look the same here.
    std::map<std::string, std::string> all;
    for (const auto& key : store.Keys())
        all[key] = store.TypeOf(key) == engine::ValueType::String ? store.GetString(key)
                                                                  : std::to_string(store.GetInt(key));
    return all;
}

// Passes everything to a memory store and records the writes in order; can be told to fail one key.
class RecordingStore final : public engine::KeyValueStore {
  public:
    // Holds "begin", "commit", "rollback", or "set " and "delete " followed by the key as the
    // store sees it, which for an enciphered name is its Base64 form. SetInt, SetFloat and
    // DeleteAll leave no entry.
    std::vector<std::string> log;
    std::string failKey;

    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    std::optional<engine::ValueType> TypeOf(std::string_view key) const override {
        return inner_.TypeOf(key);
    }
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const override {
        return inner_.GetInt(key, fallback);
    }
    double GetFloat(std::string_view key, double fallback) const override {
        return inner_.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner_.GetString(key, fallback);
    }
    void SetInt(std::string_view key, std::int64_t value) override { inner_.SetInt(key, value); }
    void SetFloat(std::string_view key, double value) override { inner_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        // Throwing before the log entry and the write means that a failed write leaves no trace in
        // either.
        if (key == failKey) throw engine::StoreError({}, "the disk is full");
        log.push_back("set " + std::string(key));
        inner_.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        log.push_back("delete " + std::string(key));
        inner_.DeleteKey(key);
    }
    void DeleteAll() override { inner_.DeleteAll(); }
    std::vector<std::string> Keys() const override { return inner_.Keys(); }
    void Save() override {}
    void BeginTransaction() override {
        log.push_back("begin");
        inner_.BeginTransaction();
    }
    void Commit() override {
        log.push_back("commit");
        inner_.Commit();
    }
    void Rollback() override {
        log.push_back("rollback");
        inner_.Rollback();
    }
    bool InTransaction() const override { return inner_.InTransaction(); }

  private:
    MemoryKeyValueStore inner_;
};

class Aes128StorageTest : public ::testing::Test {
  protected:
    // One test attaches the static instance to store_, which dies with the fixture, so the
    // instance has to be dropped here.
    void TearDown() override {
        Aes128Storage::ResetForTests();
        engine::AppPaths::ResetForTests();
    }

    MemoryKeyValueStore store_;
    Aes128Storage storage_{store_, TestKeys()};
};

// Worked out independently with `openssl enc -aes-128-ecb -nopad` and `base64` over the zero-padded
// texts, so the format is pinned by a second implementation.
TEST_F(Aes128StorageTest, MatchesTheStoredFormat) {
    // Both names fit one zero-padded block of 16 bytes, hence 24 Base64 characters. "UserInfo" has
    // 8 characters and takes key 8; "UserGoods" has 9 and takes key 9.
    EXPECT_EQ(storage_.EncipheredKey("UserInfo"), "AQEjq2gc3PkEaXHRkyGTpw==");
    EXPECT_EQ(storage_.EncipheredKey("UserGoods"), "ApiWEa0nsjqz7IMHLo9B1g==");
    storage_.SetString("UserGoods", "{\"MoneyList\":{\"1\":0,\"2\":200}}");
    EXPECT_EQ(store_.GetString("ApiWEa0nsjqz7IMHLo9B1g=="), "awFsuhynm5s4gEkQTBwA6gusGHmb+IV62QOqyMFad/Y=");
    EXPECT_EQ(store_.Keys(), std::vector<std::string>{"ApiWEa0nsjqz7IMHLo9B1g=="});
}

TEST_F(Aes128StorageTest, EncipheredNameOfUserInfoIsOneBlockWithTheShippedKeys) {
    const Aes128Storage shipped(store_, Aes128Storage::LoadKeys());
    const std::string name = shipped.EncipheredKey("UserInfo");
    EXPECT_EQ(name.size(), 24u);
    EXPECT_EQ(name.substr(22), "==");
    EXPECT_EQ(engine::Base64::Decode(name).size(), 16u);
}

// The index is the number of characters modulo 10: "PushBonusTime" has 13 and gives 3, while
// "0123456789" wraps round to 0. Characters are Unicode code points, so the emoji counts as 1
// although it takes four bytes in UTF-8 and two units in UTF-16.
TEST_F(Aes128StorageTest, ChoosesTheKeyByTheNumberOfCharacters) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"UserInfo", 8},   {"UserGoods", 9},     {"", 0},
        {"0123456789", 0}, {"PushBonusTime", 3}, {"勇者", 2},  // characters, not the six bytes
        {"🎉", 1}};
    for (const auto& [key, index] : cases) EXPECT_EQ(Aes128Storage::KeyIndexFor(key), index) << key;
    EXPECT_THROW(Aes128Storage::KeyIndexFor("bad\xff"), SaveDataError);
}

// Lengths 15, 16 and 17 lie around the block size: one byte of padding, a full block, and a spill
// into a second block that is padded to 32.
TEST_F(Aes128StorageTest, RoundTripsTextsOfEveryLengthAndScript) {
    const std::string texts[] = {
        "", "fifteen bytes!!", "sixteen bytes!!!", "seventeen bytes!!",
        "{\"StageList\":[4161,0,0],\"BaseLev\":3,\"RechargeLev\":2,\"BestScore\":[120,0,0],"
        "\"UnlockUnitList\":[\"PEASANT\",\"ARCHER\"],\"UnlockSkillList\":[\"WHIRLWIND\"],\"DairyBonusIndex\":"
        "4,"
        "\"Name\":\"Åsa 勇者 🎉\"}"};
    for (const std::string& text : texts) {
        storage_.SetString("UserInfo", text);
        // Even the empty text must count as present; a key that was never written also reads as
        // "", so only HasKey tells them apart.
        EXPECT_TRUE(storage_.HasKey("UserInfo"));
        EXPECT_EQ(storage_.GetString("UserInfo"), text);
        const std::string stored = store_.GetString(storage_.EncipheredKey("UserInfo"));
        EXPECT_EQ(engine::Base64::Decode(stored).size() % 16, 0u);
        // An empty needle would be found at position 0 of whatever was stored, so short texts are
        // left out.
        if (text.size() > 4) {
            EXPECT_EQ(stored.find(text.substr(0, 4)), std::string::npos);
        }
    }
    // The explicit length keeps what follows the zero byte, which a C string would cut off. Zeros
    // inside a text survive; only those at its end could be mistaken for padding.
    const std::string inner("zero\0inside", 11);
    storage_.SetString("UserInfo", inner);
    EXPECT_EQ(storage_.GetString("UserInfo"), inner);
}

TEST_F(Aes128StorageTest, AbsentValueReadsEmptyAndPlainKeysAreNotEnciphered) {
    // This value sits under the plain name, while storage_ looks under the enciphered one.
    // CheckAesSaveData is what brings such values over.
    store_.SetString("UserInfo", "{}");
    EXPECT_FALSE(storage_.HasKey("UserInfo"));
    EXPECT_EQ(storage_.GetString("UserInfo"), "");
}

TEST_F(Aes128StorageTest, RefusesValuesItCouldNotGiveBack) {
    store_.SetString("keep", "me");
    const auto before = Snapshot(store_);
    // The four malformed texts are a lead byte without its continuation, the surrogate U+D800, a
    // slash written in two bytes instead of one, and U+110000, one past the last code point.
    EXPECT_THROW(storage_.SetString("UserInfo", "bad \xc3"), SaveDataError);
    EXPECT_THROW(storage_.SetString("UserInfo", "surrogate \xed\xa0\x80"), SaveDataError);
    EXPECT_THROW(storage_.SetString("UserInfo", "overlong \xc0\xaf"), SaveDataError);
    EXPECT_THROW(storage_.SetString("UserInfo", "past U+10FFFF \xf4\x90\x80\x80"), SaveDataError);
    // Padding consists of zero bytes, so this text would come back with 12 bytes instead of 13.
    EXPECT_THROW(storage_.SetString("UserInfo", std::string("ends in zero\0", 13)), SaveDataError);
    EXPECT_THROW(storage_.SetString("bad\xff", "{}"), SaveDataError);
    EXPECT_EQ(Snapshot(store_), before);
}

TEST_F(Aes128StorageTest, ReportsAValueThatDoesNotDecodeAndWritesNothing) {
    const std::string name = storage_.EncipheredKey("UserInfo");
    const Aes128Storage otherKeys(store_, [] {
        auto keys = TestKeys();
        // Key 8 is the one that "UserInfo" selects. The 13-character text enciphered below uses it
        // too, since a value takes its key from the name it is stored under, not from its own
        // length.
        keys[8] = "another-key-0008";
        return keys;
    }());
    // The cases fail at successive stages: Base64, then the block length (20 bytes are one block
    // and 4 left over), then the deciphered bytes, which the wrong key turns into noise that is
    // not UTF-8. The keys are fixed, so that noise is the same on every run.
    const struct {
        const char* what;
        std::string stored;
        const char* reason;
    } cases[] = {
        {"bad Base64", "not Base64!", "bad Base64"},
        {"whitespace", storage_.Encipher("UserInfo", "{}") + "\n", "bad Base64"},
        {"partial block", engine::Base64::Encode(std::string_view("twenty bytes long!!!")),
         "whole 16-byte blocks"},
        {"wrong key", otherKeys.Encipher("UserInfo", "{\"BaseLev\":1}"), "not UTF-8"},
    };
    for (const auto& c : cases) {
        store_.SetString(name, c.stored);
        store_.SetString("UnitList", "[]");
        const auto before = Snapshot(store_);
        try {
            storage_.GetString("UserInfo");
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const SaveDataError& e) {
            EXPECT_EQ(e.Key(), "UserInfo") << c.what;
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("stored value \"UserInfo\" does not decode: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        // With no plain "UserInfo" there is nothing to move, so the check must neither throw on
        // the undecodable value nor replace it.
        storage_.CheckAesSaveData();
        EXPECT_EQ(Snapshot(store_), before) << c.what;
    }
    store_.SetInt(name, 5);
    EXPECT_THROW(storage_.GetString("UserInfo"), SaveDataError);
}

TEST_F(Aes128StorageTest, MovesPlainValuesOfEarlierVersionsIntoEncipheredStorage) {
    const std::string info = "{\"StageList\":[0,0,0],\"BaseLev\":1,\"Name\":\"Åsa\"}";
    const std::string goods = "{\"MoneyList\":{\"1\":0,\"2\":200}}";
    store_.SetString("UserInfo", info);
    store_.SetString("UserGoods", goods);
    store_.SetString("UnitList", "[]");
    storage_.CheckAesSaveData();
    EXPECT_EQ(storage_.GetString("UserInfo"), info);
    EXPECT_EQ(storage_.GetString("UserGoods"), goods);
    EXPECT_FALSE(store_.HasKey("UserInfo"));
    EXPECT_FALSE(store_.HasKey("UserGoods"));
    EXPECT_EQ(store_.GetString("UnitList"), "[]");
    EXPECT_EQ(store_.Keys().size(), 3u);

    const auto after = Snapshot(store_);
    // A second run finds no plain values and must not encipher the moved ones again.
    storage_.CheckAesSaveData();
    EXPECT_EQ(Snapshot(store_), after);
}

TEST(Aes128StorageMigration, DeletesThePlainKeyOnlyAfterTheEncipheredCopyIsWritten) {
    RecordingStore store;
    store.SetString("UserInfo", "{\"BaseLev\":2}");
    store.log.clear();
    Aes128Storage storage(store, TestKeys());
    storage.CheckAesSaveData();
    // Writing before deleting keeps the text in at least one form at each step, and the
    // transaction lets both changes take effect together.
    const std::vector<std::string> expected = {"begin", "set " + storage.EncipheredKey("UserInfo"),
                                               "delete UserInfo", "commit"};
    EXPECT_EQ(store.log, expected);
}

TEST(Aes128StorageMigration, KeepsThePlainValueWhenTheCopyCannotBeWritten) {
    RecordingStore store;
    Aes128Storage storage(store, TestKeys());
    store.SetString("UserInfo", "{\"BaseLev\":2}");
    store.SetString("UserGoods", "{\"MoneyList\":{\"1\":5,\"2\":10}}");
    // This is the name under which the copy is written, so the plain write above is unaffected.
    // Each name moves in its own transaction, and the failure therefore undoes only the second
    // move.
    store.failKey = storage.EncipheredKey("UserGoods");
    EXPECT_THROW(storage.CheckAesSaveData(), engine::StoreError);
    // "UserInfo" went first and is done; "UserGoods" is still there in plain text.
    EXPECT_FALSE(store.HasKey("UserInfo"));
    EXPECT_EQ(store.GetString("UserGoods", ""), "{\"MoneyList\":{\"1\":5,\"2\":10}}");
    EXPECT_FALSE(store.InTransaction());

    store.failKey.clear();
    // Now the store accepts the write and the text itself is refused, so the plain value is still
    // the only copy and must stay.
    store.SetString("UserGoods", "not UTF-8 \xff");
    EXPECT_THROW(storage.CheckAesSaveData(), SaveDataError);
    EXPECT_EQ(store.GetString("UserGoods", ""), "not UTF-8 \xff");
    EXPECT_FALSE(storage.HasKey("UserGoods"));
}

TEST_F(Aes128StorageTest, FindsTheKeyNameBehindAStoredKey) {
    for (const char* name : {"UserInfo", "UserGoods", "勇者"})
        EXPECT_EQ(storage_.KeyNameOf(storage_.EncipheredKey(name)), name);
    EXPECT_EQ(storage_.KeyNameOf("UnitList"), std::nullopt);
    EXPECT_EQ(storage_.KeyNameOf(""), std::nullopt);
    // A value's ciphertext is not a key name: it was made with the key of another name's length.
    storage_.SetString("UserInfo", "{\"BaseLev\":1}");
    // The value has 13 characters and fits one block, so it has the same shape as a stored name. A
    // 13-character name would use key 3, but this was made with key 8, and the mismatch gives it
    // away.
    EXPECT_EQ(storage_.KeyNameOf(store_.GetString(storage_.EncipheredKey("UserInfo"))), std::nullopt);
}

TEST_F(Aes128StorageTest, InstanceNeedsAnAttachedStore) {
    EXPECT_FALSE(Aes128Storage::Attached());
    EXPECT_THROW(Aes128Storage::Instance(), SaveDataError);
    Aes128Storage::Attach(store_);
    Aes128Storage::Instance().SetString("UserInfo", "{}");
    EXPECT_EQ(Aes128Storage::Instance().GetString("UserInfo"), "{}");
    Aes128Storage::ResetForTests();
    EXPECT_FALSE(Aes128Storage::Attached());
}

TEST(Aes128StorageKeys, ShippedSettingHoldsTenDistinctKeys) {
    const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
    for (const auto& key : keys) EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 10u);
}

TEST(Aes128StorageKeys, RejectsSettingsOfAnyOtherShape) {
    // Holds nine keys and a trailing comma, so that each case can add its own tenth element. The
    // repeated text also shows that ParseKeys accepts equal keys.
    const std::string ten = R"(["0123456789abcdef","0123456789abcdef","0123456789abcdef","0123456789abcdef",
        "0123456789abcdef","0123456789abcdef","0123456789abcdef","0123456789abcdef","0123456789abcdef",)";
    // An empty reason marks the one setting that must be accepted. Cutting the text at its last
    // comma leaves a valid array of nine. The last case has 15 characters but 16 bytes, as é takes
    // two in UTF-8, so it passes the length check and is caught as non-ASCII.
    const struct {
        std::string json;
        const char* reason;
    } cases[] = {
        {"[]", "expected an object"},
        {"{}", "\"AESKeys\" is missing"},
        {R"({"AESKeys": "0123456789abcdef"})", "must be an array"},
        {R"({"AESKeys": )" + ten + "\"0123456789abcdef\"]}", ""},
        {R"({"AESKeys": )" + ten + "\"0123456789abcdef\", \"0123456789abcdef\"]}", "found 11"},
        {R"({"AESKeys": )" + ten.substr(0, ten.rfind(',')) + "]}", "found 9"},
        {R"({"AESKeys": )" + ten + "7]}", "\"AESKeys\"[9] must be a text"},
        {R"({"AESKeys": )" + ten + "\"0123456789abcde\"]}", "found 15 bytes"},
        {R"({"AESKeys": )" + ten + "\"0123456789abcdefg\"]}", "found 17 bytes"},
        {R"({"AESKeys": )" + ten + "\"0123456789abcdé\"]}", "non-ASCII"},
    };
    for (const auto& c : cases) {
        const auto json = nlohmann::ordered_json::parse(c.json);
        if (*c.reason == '\0') {
            EXPECT_NO_THROW(Aes128Storage::ParseKeys(json, "test"));
            continue;
        }
        try {
            Aes128Storage::ParseKeys(json, "test");
            ADD_FAILURE() << c.json;
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_EQ(e.Path(), "Settings/StorageKeys");
        }
    }
}

TEST(Aes128StorageKeys, ErrorNamesTheSettingFile) {
    lhtest::TempDir dir;
    std::filesystem::create_directories(dir / "Settings");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // LoadKeys opens it.
    std::ofstream(dir / "Settings" / "StorageKeys.json") << R"({"AESKeys": ["short"]})";
    engine::AppPaths::Instance().SetResourceRoot(dir.Path());
    try {
        Aes128Storage::LoadKeys();
        ADD_FAILURE() << "loaded one short key";
    } catch (const engine::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "Settings" / "StorageKeys.json").string()),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(e.FilePath(), dir / "Settings" / "StorageKeys.json");
    }
    engine::AppPaths::ResetForTests();
}

}  // namespace
