#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<ValueType> MemoryKeyValueStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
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
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryKeyValueStore::SetFloat(std::string_view key, double value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() { values_.clear(); }

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

}  // namespace engine
