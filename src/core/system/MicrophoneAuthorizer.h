#pragma once

#include <qcoro/qcorotask.h>

namespace parlanote {

// Whether the application may record the microphone.
class MicrophoneAuthorizer {
public:
    enum class Status { notDetermined, authorized, denied };

    virtual ~MicrophoneAuthorizer() = default;
    virtual Status status() = 0;
    // Asked by the user: may do what the platform allows to make the microphone usable (without holding
    // the caller meanwhile), then reports.
    virtual QCoro::Task<Status> requestAccess() { co_return status(); }
};

} // namespace parlanote
