#pragma once

#include "core/cloud/TranscriptionRequest.h"
#include "core/support/CancelToken.h"

#include <qcoro/qcorotask.h>

namespace parlanote {

// Turns a recording into its transcript. Throws CloudError, or CancellationError.
class TranscriptionService {
public:
    virtual ~TranscriptionService() = default;
    virtual QCoro::Task<QString> transcribe(QString audioPath, TranscriptionRequest request,
                                            CancelToken token = {}) = 0;
};

} // namespace parlanote
