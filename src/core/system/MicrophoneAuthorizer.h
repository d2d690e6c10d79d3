#pragma once

namespace parlanote {

// Whether the application may record the microphone.
class MicrophoneAuthorizer {
public:
    enum class Status { notDetermined, authorized, denied };

    virtual ~MicrophoneAuthorizer() = default;
    virtual Status status() = 0;
    // Asked by the user: may do what the platform allows to make the microphone usable, then reports.
    virtual Status requestAccess() { return status(); }
};

} // namespace parlanote
