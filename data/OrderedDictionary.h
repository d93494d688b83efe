#pragma once
#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

// A dictionary that enumerates in insertion order (for tables: file order), with hashed lookup. Values
// never move once inserted, so references handed out stay valid while the dictionary lives.
template <class K, class V>
class OrderedDictionary {
  public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    // False, and nothing changes, when the key is already there.
    bool Add(const K& key, V value) {
        if (m_Index.contains(key)) return false;
        m_Entries.emplace_back(key, std::move(value));
        m_Index.emplace(key, m_Entries.size() - 1);
        return true;
    }
    // The value of `key`, created default-constructed at the end when missing.
    V& GetOrAdd(const K& key) {
        if (auto found = m_Index.find(key); found != m_Index.end()) return m_Entries[found->second].second;
        m_Entries.emplace_back(key, V{});
        m_Index.emplace(key, m_Entries.size() - 1);
        return m_Entries.back().second;
    }

    const V* Find(const K& key) const {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    bool Contains(const K& key) const { return m_Index.contains(key); }

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

  private:
    std::deque<Entry> m_Entries;
    std::unordered_map<K, std::size_t> m_Index;
};
