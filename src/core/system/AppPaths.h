#pragma once

#include <QString>

namespace parlanote {

// Where the application keeps its files.
class AppPaths {
public:
    virtual ~AppPaths() = default;
    // The application-data folder ("Parlanote"); not created here.
    virtual QString applicationDataDirectory() const = 0;
    // A private folder for temporary recordings, created on demand with mode 0700 and owned by the user;
    // never the shared temporary folder itself. Empty when it cannot be made safe.
    virtual QString recordingsDirectory() const = 0;
};

} // namespace parlanote
