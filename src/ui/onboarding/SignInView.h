#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace parlanote {

class BundleInfo;
class SignInAttempts;
class Workspace;

// The screen while nobody is signed in: an optional e-mail address and the button that opens the web
// sign-in page with it. The session comes back through the callback URL, not through this screen.
class SignInView : public QWidget {
    Q_OBJECT

public:
    static QString comingSoon() { return tr("Coming soon \u2014 Google/Apple sign-in is on the way."); }

    SignInView(const BundleInfo& bundle, Workspace& workspace, SignInAttempts& attempts, QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QPushButton* continueButton() const { return m_continue; }
    QList<QPushButton*> singleSignOnButtons() const { return m_singleSignOn; }
    void continueWithEmail();

private:
    QWidget* buildMark();
    QWidget* buildSingleSignOn();
    QWidget* buildSeparator();

    const BundleInfo& m_bundle;
    Workspace& m_workspace;
    SignInAttempts& m_attempts;
    QLineEdit* m_email;
    QPushButton* m_continue;
    QList<QPushButton*> m_singleSignOn;
};

} // namespace parlanote
