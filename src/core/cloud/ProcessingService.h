#pragma once

#include "core/cloud/ProcessingRequest.h"
#include "core/support/CancelToken.h"

#include <qcoro/qcorotask.h>

namespace parlanote {

// Turns a transcript into the text to insert. Throws CloudError.
class ProcessingService {
public:
    virtual ~ProcessingService() = default;
    virtual QCoro::Task<QString> process(ProcessingRequest request, CancelToken token = {}) = 0;
};

} // namespace parlanote
