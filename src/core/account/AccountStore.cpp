/*
 * Replaces the stored e-mail and emits emailChanged on every call, even when the value is
 * unchanged.
 */
#include "core/account/AccountStore.h"

namespace parlanote {

void AccountStore::setEmail(std::optional<QString> email) {
    m_email = std::move(email);
    emit emailChanged();
}

} // namespace parlanote
