#pragma once

#include "core/system/KeySynthesizer.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace parlanote {

// The paste chord and typed text on GNOME and KDE Wayland sessions, through the desktop portal's RemoteDesktop
// interface: the desktop asks the user once to let Parlanote use the keyboard; the restore token it hands back is kept
// in tokenFile, so that later starts are not asked again. Until the user has allowed it there is no
// chord, and the text waits on the clipboard.
class PortalRemoteKeyboard final : public QObject, public KeySynthesizer {
    Q_OBJECT

public:
    PortalRemoteKeyboard(QString tokenFile, QDBusConnection bus = QDBusConnection::sessionBus(),
                         QObject* parent = nullptr);
    ~PortalRemoteKeyboard() override;

    // Whether a portal on this bus offers remote desktop sessions (a round trip, at most half a second).
    static bool isOffered(const QDBusConnection& bus = QDBusConnection::sessionBus());

    // Asks for the keyboard: silently with a stored token, else with the desktop's question.
    void start();

    bool isAvailable() const override { return m_started; }
    bool pasteChord(PasteKeys keys) override;
    bool typeText(const QString& text) override;

    static constexpr int maxTypedCharacters = 2000;

private slots:
    void sessionClosed();

private:
    void watchSession();
    void lose(const QString& reason);
    void request(const QString& method, const QVariantList& arguments, std::function<void(const QVariantMap&)> granted);
    void selectKeyboard();
    void startSession();
    void keysym(int keysym, bool pressed);
    void fail(const QString& reason);

    QString m_tokenFile;
    QDBusConnection m_bus;
    QString m_session;
    bool m_started = false;
};

} // namespace parlanote
