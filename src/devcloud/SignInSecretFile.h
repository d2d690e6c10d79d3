#pragma once

#include <QString>

namespace parlanote::devcloud {

// Where the running local cloud leaves its sign-in secret for the application of the same user: a file of
// the user's own (0600) in a folder of the user's own (0700) under the runtime folder, named by the port,
// there while the server runs.
class SignInSecretFile {
public:
    SignInSecretFile(int port, const QString& secret);
    ~SignInSecretFile();
    SignInSecretFile(const SignInSecretFile&) = delete;
    SignInSecretFile& operator=(const SignInSecretFile&) = delete;

    // $XDG_RUNTIME_DIR/parlanote-devcloud/signin-<port>
    static QString pathFor(int port);
    const QString& path() const { return m_path; }
    bool written() const { return m_written; }

private:
    QString m_path;
    bool m_written = false;
};

} // namespace parlanote::devcloud
