#pragma once
#include "engine/storage/KeyValueStore.h"

namespace engine {

// One group of writes on a store: begun on construction, rolled back on destruction unless committed,
// so that an exception between two writes leaves neither behind. Inside another transaction it joins
// the outer one (see KeyValueStore::BeginTransaction).
class StoreTransaction {
  public:
    explicit StoreTransaction(KeyValueStore& store);
    ~StoreTransaction();

    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Throws StoreError when the writes could not be made durable; they are then all undone.
    void Commit();
    void Rollback();
    bool Active() const { return active_; }

  private:
    KeyValueStore& store_;
    bool active_ = true;
};

}  // namespace engine
