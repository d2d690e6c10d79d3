#pragma once

#include "core/support/CancelToken.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace parlanote {

struct VocabularyExpandResponse {
    QString canonical;
    QStringList variants;
    bool operator==(const VocabularyExpandResponse&) const = default;
};

// Asks for the ways a vocabulary word may be misheard or misspelt.
class VocabularyExpanding {
public:
    virtual ~VocabularyExpanding() = default;
    virtual QCoro::Task<VocabularyExpandResponse> expand(QString canonical, CancelToken token = {}) = 0;
};

} // namespace parlanote
