#include "core/support/Error.h"

namespace parlanote {

const char* Error::what() const noexcept {
    try {
        m_what = description().toUtf8();
    } catch (...) {
        return "parlanote::Error";
    }
    return m_what.constData();
}

} // namespace parlanote
