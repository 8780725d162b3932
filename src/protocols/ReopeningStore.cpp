#include "protocols/ReopeningStore.h"

namespace kalvent {

ProtocolLineStore* ReopeningStore::Open(std::string& error) {
    if (!store_) {
        if (!open_) {
            error = "this program has no database library";
            return nullptr;
        }
        store_ = open_(url_, dataRoot_, error);
    }
    return store_.get();
}

bool ReopeningStore::Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) {
    ProtocolLineStore* store = Open(error);
    if (store && store->Store(lines, error))
        return true;
    // A failed connection stays failed in most drivers; the next try starts from a fresh one.
    store_.reset();
    return false;
}

bool ReopeningStore::Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
                          std::string& error) {
    ProtocolLineStore* store = Open(error);
    if (store && store->Held(files, held, error))
        return true;
    store_.reset();
    return false;
}

}  // namespace kalvent
