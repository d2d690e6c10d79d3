/*
 * Looks up a response header by a case-insensitive linear scan, returning the first match.
 */
#include "core/system/HttpTransport.h"

namespace parlanote {

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace parlanote
