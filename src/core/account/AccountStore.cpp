#include "core/account/AccountStore.h"

namespace parlanote {

AccountStore& AccountStore::shared() {
    static AccountStore instance;
    return instance;
}

void AccountStore::setEmail(std::optional<QString> email) {
    m_email = std::move(email);
    emit emailChanged();
}

} // namespace parlanote
