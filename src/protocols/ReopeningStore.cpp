#include "protocols/ReopeningStore.h"

namespace kalvent {

bool ReopeningStore::Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) {
    if (!store_) {
        if (!open_) {
            error = "this program has no database library";
            return false;
        }
        store_ = open_(url_, dataRoot_, error);
        if (!store_)
            return false;
    }
    if (store_->Store(lines, error))
        return true;
    // A failed connection stays failed in most drivers; the next try starts from a fresh one.
    store_.reset();
    return false;
}

}  // namespace kalvent
