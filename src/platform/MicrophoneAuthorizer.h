#pragma once

namespace parlanote {

// Whether the application may record the microphone.
class MicrophoneAuthorizer {
public:
    enum class Status { notDetermined, authorized, denied };

    virtual ~MicrophoneAuthorizer() = default;
    virtual Status status() = 0;
};

} // namespace parlanote
