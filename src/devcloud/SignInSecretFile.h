#pragma once

#include <QString>

namespace parlanote::devcloud {

// The running local cloud's sign-in secret, left for the application of the same user where it looks
// (LocalSignInSecret::path): a file of the user's own (0600) in a folder of the user's own (0700), there
// while the server runs.
class SignInSecretFile {
public:
    SignInSecretFile(int port, const QString& secret);
    ~SignInSecretFile();
    SignInSecretFile(const SignInSecretFile&) = delete;
    SignInSecretFile& operator=(const SignInSecretFile&) = delete;

    const QString& path() const { return m_path; }
    bool written() const { return m_written; }

private:
    QString m_path;
    bool m_written = false;
};

} // namespace parlanote::devcloud
