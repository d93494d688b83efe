// The rules every store keeps, run against each implementation so that code tested on the memory store
// behaves the same on disk.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "engine/storage/StoreTransaction.h"
#include "tests/common/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::StoreError;
using engine::StoreTransaction;
using engine::ValueType;

// One implementation under test. make receives the test's own temporary folder, so a store that
// needs a file can put it there, and name becomes the last part of the test's name.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const lhtest::TempDir&)> make;
};

// Runs the tests below once per StoreKind. gtest builds a new fixture for each test, so a store
// starts empty and nothing carries over from one test to the next.
class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // GetParam is valid only while a parameterised test is running, and dir_ already exists by the
    // time SetUp is called.
    void SetUp() override { store_ = GetParam().make(dir_); }
    KeyValueStore& Store() { return *store_; }

    // Declared before store_ on purpose: members are destroyed in reverse order, so the store
    // closes its file while the folder object is still alive.
    lhtest::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, KeepsEachKindOfValueExactly) {
    using Limits = std::numeric_limits<std::int64_t>;
    // The explicit length of 3 matters. Built from the bare literal, the string would end at the
    // zero byte and hold just "a".
    const std::string withZero("a\0b", 3);
    Store().SetInt("min", Limits::min());
    Store().SetInt("max", Limits::max());
    Store().SetFloat("tenth", 0.1);
    Store().SetFloat("negzero", -0.0);
    Store().SetFloat("inf", std::numeric_limits<double>::infinity());
    // The smallest positive double. A store that rounded through short decimal text or flushed
    // tiny numbers to zero would lose it.
    Store().SetFloat("tiny", std::numeric_limits<double>::denorm_min());
    Store().SetString("empty", "");
    Store().SetString("json", "{\"UnitName\":\"PEASANT\",\"Name\":\"Åsa 勇者\"}");
    Store().SetString("zero", withZero);

    EXPECT_EQ(Store().GetInt("min"), Limits::min());
    EXPECT_EQ(Store().GetInt("max"), Limits::max());
    EXPECT_EQ(Store().GetFloat("tenth"), 0.1);
    // -0.0 == 0.0 is true, so EXPECT_EQ could not tell them apart and the sign bit is tested
    // instead. The fallback 1.0 has a clear sign bit, so a missing key fails here too.
    EXPECT_TRUE(std::signbit(Store().GetFloat("negzero", 1.0)));
    EXPECT_EQ(Store().GetFloat("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Store().GetFloat("tiny"), std::numeric_limits<double>::denorm_min());
    // The non-empty fallback separates a stored empty string from a missing key, which would
    // answer "fallback".
    EXPECT_EQ(Store().GetString("empty", "fallback"), "");
    EXPECT_EQ(Store().GetString("json"), "{\"UnitName\":\"PEASANT\",\"Name\":\"Åsa 勇者\"}");
    EXPECT_EQ(Store().GetString("zero"), withZero);
    EXPECT_EQ(Store().TypeOf("max"), ValueType::Int);
    EXPECT_EQ(Store().TypeOf("inf"), ValueType::Float);
    EXPECT_EQ(Store().TypeOf("empty"), ValueType::String);
    EXPECT_EQ(Store().TypeOf("missing"), std::nullopt);
}

TEST_P(KeyValueStoreTest, GettersAnswerTheFallbackForMissingKeysAndOtherKinds) {
    Store().SetInt("i", 7);
    Store().SetFloat("f", 2.5);
    Store().SetString("s", "text");
    EXPECT_EQ(Store().GetInt("missing", -1), -1);
    // Kinds are not converted into one another: the stored 2.5 is not cut down to 2, the caller
    // gets -1.
    EXPECT_EQ(Store().GetInt("f", -1), -1);
    EXPECT_EQ(Store().GetInt("s", -1), -1);
    EXPECT_EQ(Store().GetFloat("i", -1.5), -1.5);
    EXPECT_EQ(Store().GetFloat("s", -1.5), -1.5);
    EXPECT_EQ(Store().GetString("i", "fb"), "fb");
    EXPECT_EQ(Store().GetString("f", "fb"), "fb");
    EXPECT_EQ(Store().GetString("missing", "fb"), "fb");
}

TEST_P(KeyValueStoreTest, SettingAnotherKindReplacesTheValue) {
    Store().SetInt("k", 5);
    Store().SetString("k", "five");
    EXPECT_EQ(Store().TypeOf("k"), ValueType::String);
    EXPECT_EQ(Store().GetInt("k", -1), -1);
    EXPECT_EQ(Store().GetString("k"), "five");
    // A key has one value whatever its kind. A store that kept a separate table per kind would
    // list "k" twice or still answer 5 above.
    EXPECT_EQ(Store().Keys().size(), 1u);
}

TEST_P(KeyValueStoreTest, DeletesOneKeyOrAll) {
    Store().SetInt("a", 1);
    Store().SetInt("b", 2);
    Store().DeleteKey("a");
    // Deleting a key that does not exist must pass quietly; an exception here would fail the test.
    Store().DeleteKey("never-there");
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_TRUE(Store().HasKey("b"));
    Store().DeleteAll();
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_P(KeyValueStoreTest, ListsKeysInByteOrder) {
    // The keys go in unsorted. The empty string is a valid key, and "é" starts with a UTF-8 byte
    // above 0x7f, which sorts last only if bytes are compared as unsigned.
    for (const char* key : {"b", "UserInfo", "a", "", "é", "A", "a\x7f"}) Store().SetInt(key, 1);
    // Uppercase comes before lowercase (A is 0x41, U 0x55, a 0x61), and a prefix comes before the
    // longer key, so "a" precedes "a\x7f".
    const std::vector<std::string> expected = {"", "A", "UserInfo", "a", "a\x7f", "b", "é"};
    EXPECT_EQ(Store().Keys(), expected);
}

TEST_P(KeyValueStoreTest, RefusesNaNAndKeepsThePreviousValue) {
    Store().SetFloat("speed", 1.5);
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float. Both stores
    // refuse it, and the refusal must come before the old value is lost.
    EXPECT_THROW(Store().SetFloat("speed", std::nan("")), StoreError);
    EXPECT_EQ(Store().GetFloat("speed"), 1.5);
}

TEST_P(KeyValueStoreTest, CommittedTransactionKeepsEveryWrite) {
    Store().SetInt("coins", 100);
    Store().SetInt("old", 1);
    {
        // The inner block ends the guard's life before the checks below, which shows that its
        // destructor does not undo a committed group.
        StoreTransaction transaction(Store());
        EXPECT_TRUE(Store().InTransaction());
        Store().SetInt("coins", 60);
        Store().SetInt("level", 2);
        Store().DeleteKey("old");
        // Reads inside the group see its own writes.
        EXPECT_EQ(Store().GetInt("coins"), 60);
        transaction.Commit();
    }
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_EQ(Store().GetInt("coins"), 60);
    EXPECT_EQ(Store().GetInt("level"), 2);
    EXPECT_FALSE(Store().HasKey("old"));
}

TEST_P(KeyValueStoreTest, UncommittedTransactionIsUndoneWhenItGoesOutOfScope) {
    Store().SetInt("coins", 100);
    Store().SetString("name", "keep");
    try {
        StoreTransaction transaction(Store());
        Store().SetInt("coins", 60);
        Store().SetInt("level", 2);
        Store().DeleteKey("name");
        // Wipes the uncommitted "level" as well as the older keys, so the undo has to return to
        // the state before the group and not merely reverse the last call.
        Store().DeleteAll();
        // Unwinding destroys the guard without a Commit, and that destructor is what rolls back.
        // By the time the handler runs, the group is over.
        throw std::runtime_error("purchase failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_EQ(Store().GetInt("coins"), 100);
    EXPECT_FALSE(Store().HasKey("level"));
    EXPECT_EQ(Store().GetString("name"), "keep");
}

TEST_P(KeyValueStoreTest, NestedTransactionsLandAsTheOuterOne) {
    Store().SetInt("coins", 100);
    {
        StoreTransaction outer(Store());
        {
            StoreTransaction inner(Store());
            Store().SetInt("coins", 60);
            inner.Commit();
        }
        // Only the outermost commit writes: the inner one must not have made anything final.
        EXPECT_TRUE(Store().InTransaction());
        // Still part of the outer group, which ends without a Commit, so this write and the inner
        // one are both undone.
        Store().SetInt("level", 2);
    }
    EXPECT_EQ(Store().GetInt("coins"), 100);
    EXPECT_FALSE(Store().HasKey("level"));

    {
        StoreTransaction outer(Store());
        {
            StoreTransaction inner(Store());
            Store().SetInt("coins", 60);
            inner.Commit();
        }
        // The same nesting with the outer commit added; now the inner write of 60 stays.
        outer.Commit();
    }
    EXPECT_EQ(Store().GetInt("coins"), 60);
}

TEST_P(KeyValueStoreTest, InnerRollbackDoomsTheOuterTransaction) {
    Store().SetInt("coins", 100);
    {
        StoreTransaction outer(Store());
        Store().SetInt("coins", 60);
        {
            StoreTransaction inner(Store());
            Store().SetInt("level", 2);
        }
        // The inner guard was destroyed uncommitted, so the whole group can no longer succeed.
        // Further writes are refused rather than accepted and dropped later.
        EXPECT_THROW(Store().SetInt("gems", 5), StoreError);
        // Reporting success here would claim a purchase that is not stored.
        EXPECT_THROW(outer.Commit(), StoreError);
    }
    // The refused commit and the outer guard's end must leave no group open, and the 60 written
    // before the inner group is undone as well.
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_EQ(Store().GetInt("coins"), 100);
    EXPECT_FALSE(Store().HasKey("level"));
    EXPECT_FALSE(Store().HasKey("gems"));

    // The next group starts clean.
    StoreTransaction next(Store());
    Store().SetInt("coins", 90);
    next.Commit();
    EXPECT_EQ(Store().GetInt("coins"), 90);
}

TEST_P(KeyValueStoreTest, UnmatchedCommitOrRollbackIsAProgrammingError) {
    // With no group open there is nothing to end. These are std::logic_error, the type for wrong
    // calls, while StoreError is expected above for refused values and doomed groups.
    EXPECT_THROW(Store().Commit(), std::logic_error);
    EXPECT_THROW(Store().Rollback(), std::logic_error);
    StoreTransaction transaction(Store());
    transaction.Commit();
    // Commit makes the guard inactive, so a second Commit or a late Rollback through it throws.
    EXPECT_FALSE(transaction.Active());
    EXPECT_THROW(transaction.Commit(), std::logic_error);
    EXPECT_THROW(transaction.Rollback(), std::logic_error);
}

TEST_P(KeyValueStoreTest, ExplicitRollbackUndoesAndEndsTheTransaction) {
    Store().SetInt("coins", 100);
    StoreTransaction transaction(Store());
    Store().SetInt("coins", 1);
    transaction.Rollback();
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_EQ(Store().GetInt("coins"), 100);
    // The guard is still in scope but finished, so this write stands on its own outside a group.
    Store().SetInt("coins", 5);
    EXPECT_EQ(Store().GetInt("coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const lhtest::TempDir&) -> std::unique_ptr<KeyValueStore> {
                                    // The memory store has no use for the folder, so its parameter
                                    // stays unnamed.
                                    return std::make_unique<engine::MemoryKeyValueStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const lhtest::TempDir& dir) -> std::unique_ptr<KeyValueStore> {
                                    return std::make_unique<engine::SqliteKeyValueStore>(dir /
                                                                                         "prefs.sqlite3");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
