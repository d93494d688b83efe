/*
 * Holds typed values in an ordered map and makes groups of writes reversible by copying that map
 * when the outermost transaction begins. Writes go straight into the live map, so reads inside a
 * group see them at once. Ending the group either drops the copy or moves it back, as the nesting
 * depth and the doomed flag decide.
 */
#include "engine/storage/MemoryKeyValueStore.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/storage/StoreError.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<ValueType> MemoryKeyValueStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The cast needs the variant's alternatives in the order of the enumerators: a double has
    // index 1, which is ValueType::Float.
    return static_cast<ValueType>(it->second.index());
}

std::int64_t MemoryKeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::int64_t>(&it->second)) return *v;
    return fallback;
}

double MemoryKeyValueStore::GetFloat(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<double>(&it->second)) return *v;
    return fallback;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void MemoryKeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    CheckWritable();
    // Replaces the whole variant, so an int set over a string also changes the key's kind, and
    // GetString then answers its fallback.
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryKeyValueStore::SetFloat(std::string_view key, double value) {
    CheckWritable();
    // Thrown before the map is touched: the old value stays and an open group is not doomed.
    if (std::isnan(value)) throw StoreError({}, "cannot store NaN under key \"" + std::string(key) + "\"");
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    CheckWritable();
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    CheckWritable();
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    CheckWritable();
    values_.clear();
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

void MemoryKeyValueStore::BeginTransaction() {
    if (depth_ == 0) {
        // Nested begins only raise the depth, so the copy predates every write of the group.
        snapshot_ = values_;
        doomed_ = false;
    }
    ++depth_;
}

void MemoryKeyValueStore::Commit() {
    if (depth_ == 0) throw std::logic_error("MemoryKeyValueStore::Commit without BeginTransaction");
    if (--depth_ > 0) return;
    // Read first, because EndOutermost clears the flag.
    const bool doomed = doomed_;
    EndOutermost(!doomed);
    if (doomed) throw StoreError({}, "the transaction was rolled back by an inner part; nothing was written");
}

void MemoryKeyValueStore::Rollback() {
    if (depth_ == 0) throw std::logic_error("MemoryKeyValueStore::Rollback without BeginTransaction");
    if (--depth_ > 0) {
        // The values written so far stay readable until the outermost level ends and restores the
        // copy.
        doomed_ = true;
        return;
    }
    EndOutermost(false);
}

void MemoryKeyValueStore::CheckWritable() const {
    if (doomed_) throw StoreError({}, "write inside a transaction that has been rolled back");
}

void MemoryKeyValueStore::EndOutermost(bool keep) {
    if (!keep) values_ = std::move(*snapshot_);
    snapshot_.reset();
    doomed_ = false;
}

}  // namespace engine
