#include "engine/storage/StoreTransaction.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

StoreTransaction::StoreTransaction(KeyValueStore& store) : store_(store) {
    store_.BeginTransaction();
}

StoreTransaction::~StoreTransaction() {
    if (!active_) return;
    // A destructor must not throw; a rollback that fails leaves SQLite to undo the open transaction
    // when the connection closes, which loses nothing that was ever reported as written.
    try {
        store_.Rollback();
    } catch (const std::exception& e) {
        Log::Error(std::string("save store: rollback failed: ") + e.what());
    }
}

void StoreTransaction::Commit() {
    if (!active_) throw std::logic_error("StoreTransaction::Commit after the transaction ended");
    // Whatever Commit reports, this level has ended: the store has either written or undone it.
    active_ = false;
    store_.Commit();
}

void StoreTransaction::Rollback() {
    if (!active_) throw std::logic_error("StoreTransaction::Rollback after the transaction ended");
    active_ = false;
    store_.Rollback();
}

}  // namespace engine
