#include "ui/onboarding/SignInQuestion.h"

#include "core/auth/SignInCallbackGate.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <qcoro/qcorosignal.h>

namespace parlanote {

QCoro::Task<bool> askToSignIn(QString email) {
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, QStringLiteral("Parlanote sign-in"),
                                                SignInCallbackGate::question(email));
    box->setTextFormat(Qt::PlainText); // the address comes from the server: shown as written, never as markup
    box->setInformativeText(QCoreApplication::translate(
        "parlanote::SignInQuestion", "A sign-in link that Parlanote did not open asks to sign you in to this "
                                     "account. Your dictations would then go to it."));
    QPushButton* signIn =
        box->addButton(QCoreApplication::translate("parlanote::SignInQuestion", "&Sign In"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box->addButton(QCoreApplication::translate("parlanote::SignInQuestion", "Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->open();
    box->raise();
    box->activateWindow();
    // Deleted here, not on close: QCoro resumes a signal's waiter through a queued call bound to the
    // sender, which a box deleted on close would never make.
    co_await qCoro(box.data(), &QDialog::finished);
    const bool confirmed = box && box->clickedButton() == signIn;
    if (box)
        box->deleteLater();
    co_return confirmed;
}

} // namespace parlanote
