/*
 * Obtains a keyboard through the RemoteDesktop portal and replays paste chords and typed
 * characters as keysym events on that session. start() chains three portal requests
 * (CreateSession, SelectDevices, Start), and each one runs the next from its granted callback, so
 * m_session is set before the later requests use it. Only when Start reports the keyboard bit does
 * m_started become true; pasteChord() and typeText() refuse until then. lose() clears m_started
 * when the session closes or a keysym call errors. A refusal at any step ends in fail(), which
 * only logs, so the object stays unstarted.
 */
#include "platform/linux/PortalRemoteKeyboard.h"

#include "core/support/Logger.h"
#include "core/support/PrivateFile.h"
#include "platform/linux/PortalRequest.h"
#include "platform/linux/X11KeyTable.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <X11/keysym.h>

namespace parlanote {

namespace {

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
// Used as a single bit: it is sent as the "types" mask in SelectDevices and tested with & against
// Start's "devices" result.
constexpr uint keyboardDevice = 1;
// Sent as persist_mode; Start may then hand back a restore_token, which the next start sends back
// from the token file.
constexpr uint persistUntilRevoked = 2;

const Logger keyboardLog(LogCategory::App);

} // namespace

PortalRemoteKeyboard::PortalRemoteKeyboard(QString tokenFile, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_tokenFile(std::move(tokenFile))
    , m_bus(std::move(bus)) {}

PortalRemoteKeyboard::~PortalRemoteKeyboard() {
    // Close goes out only when CreateSession has answered with a handle. It is sent NoBlock, so
    // destruction does not wait on the bus.
    if (!m_session.isEmpty())
        m_bus.call(QDBusMessage::createMethodCall(PortalRequest::service, m_session,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
}

bool PortalRemoteKeyboard::isOffered(const QDBusConnection& bus) {
    return PortalRequest::offers(bus, remoteDesktop);
}

void PortalRemoteKeyboard::start() {
    request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), QStringLiteral("parlanote_keyboard")}}},
            [this](const QVariantMap& results) {
                // The later requests wrap this string as a QDBusObjectPath for SelectDevices,
                // Start and every keysym notification.
                m_session = results.value(QStringLiteral("session_handle")).toString();
                selectKeyboard();
            });
}

void PortalRemoteKeyboard::selectKeyboard() {
    QVariantMap options{{QStringLiteral("types"), keyboardDevice},
                        {QStringLiteral("persist_mode"), persistUntilRevoked}};
    // When the file yields bytes, they are trimmed of surrounding whitespace such as a final
    // newline and sent as restore_token. When it yields nothing, the option is left out and the
    // desktop asks the user.
    if (const auto stored = PrivateFile::read(m_tokenFile, 4096))
        options.insert(QStringLiteral("restore_token"), QString::fromUtf8(stored->trimmed()));
    request(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(m_session)), options},
            [this](const QVariantMap&) { startSession(); });
}

void PortalRemoteKeyboard::startSession() {
    request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), QString(), QVariantMap()},
            [this](const QVariantMap& results) {
                // A granted Start without the keyboard bit still counts as a refusal, so m_started
                // stays false and no chord is sent.
                if (!(results.value(QStringLiteral("devices")).toUInt() & keyboardDevice)) {
                    fail(QStringLiteral("the keyboard was not granted"));
                    return;
                }
                // The next start asks nobody; a token the desktop did not renew stays as it was. It lets
                // whoever holds it type into this session: the user's alone.
                const QString token = results.value(QStringLiteral("restore_token")).toString();
                // An empty token leaves the file untouched, so an earlier token stays in place for
                // the next start.
                if (!token.isEmpty()) {
                    // The folder is created first because it may not exist yet. A failed write
                    // only logs; the session still starts, and the user is asked again next time.
                    PrivateFile::makeDirectory(QFileInfo(m_tokenFile).path());
                    if (const auto error = PrivateFile::write(m_tokenFile, token.toUtf8()))
                        keyboardLog.error(QStringLiteral("paste_keyboard_token_not_kept step=%1").arg(*error));
                }
                // The Closed signal is hooked before m_started is set, so a session closed from
                // now on is seen by lose().
                watchSession();
                m_started = true;
                keyboardLog.info(QStringLiteral("paste_keyboard_granted via=portal"));
            });
}

void PortalRemoteKeyboard::request(const QString& method, const QVariantList& arguments,
                                   std::function<void(const QVariantMap&)> granted) {
    PortalRequest::send(
        m_bus, remoteDesktop, method, arguments, this,
        [this, granted = std::move(granted)](uint response, const QVariantMap& results) {
            // Example: 0 runs the next step, 1 logs "the user declined", and any other code logs
            // "the desktop refused".
            if (response == 0)
                granted(results);
            else
                fail(response == 1 ? QStringLiteral("the user declined") : QStringLiteral("the desktop refused"));
        },
        [this](const QString& error) { fail(QStringLiteral("no desktop portal answered (%1)").arg(error)); });
}

void PortalRemoteKeyboard::fail(const QString& reason) {
    // Only logs: m_started is left as it was, so isAvailable() keeps reporting false after a
    // refused start.
    keyboardLog.error(QStringLiteral("paste_keyboard_refused via=portal reason=\"%1\"").arg(reason));
}

// The desktop may end the session at any time (the user revoked it, the desktop restarted): from then on
// there is no chord, and the text waits on the clipboard with the notice saying so.
void PortalRemoteKeyboard::watchSession() {
    // Listens for Closed on the session's own object path, not on the portal's main path.
    m_bus.connect(PortalRequest::service, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                  QStringLiteral("Closed"), this, SLOT(sessionClosed()));
}

void PortalRemoteKeyboard::sessionClosed() {
    lose(QStringLiteral("the desktop closed the session"));
}

void PortalRemoteKeyboard::lose(const QString& reason) {
    // std::exchange makes the loss report once. Several failing keysyms from one chord, or a
    // Closed signal after them, log a single line until a new start succeeds.
    if (!std::exchange(m_started, false))
        return;
    keyboardLog.error(QStringLiteral("paste_keyboard_lost via=portal reason=\"%1\"").arg(reason));
}

bool PortalRemoteKeyboard::pasteChord(PasteKeys keys) {
    // The typeText kind is refused here; characters go through typeText(), not a chord.
    if (!m_started || !m_bus.isConnected() || keys == PasteKeys::typeText)
        return false;
    // Example: ctrlV gives Control with v; shiftInsert gives Shift with Insert; any other kind
    // presses both Control and Shift with v.
    const bool control = keys != PasteKeys::shiftInsert;
    const bool shift = keys != PasteKeys::ctrlV;
    const int key = keys == PasteKeys::shiftInsert ? XK_Insert : XK_v;
    if (control)
        keysym(XK_Control_L, true);
    if (shift)
        keysym(XK_Shift_L, true);
    keysym(key, true);
    keysym(key, false);
    // Releases run in the reverse order of the presses, so the modifiers are held while the key
    // goes down and up.
    if (shift)
        keysym(XK_Shift_L, false);
    if (control)
        keysym(XK_Control_L, false);
    // True means the events were queued. Refusals arrive later through the watchers and lose().
    return true;
}

// The desktop finds each keysym on its own keyboard, whatever its layout.
bool PortalRemoteKeyboard::typeText(const QString& text) {
    // size() counts UTF-16 units, so 1500 characters outside the Basic Multilingual Plane (3000
    // units) are refused although they are under 2000 characters.
    if (!m_started || !m_bus.isConnected() || text.size() > maxTypedCharacters)
        return false;
    // toUcs4() joins surrogate pairs, so each character yields one keysym, pressed then released.
    for (const char32_t character : text.toUcs4()) {
        const int symbol = int(X11KeyTable::keysymForCharacter(character));
        keysym(symbol, true);
        keysym(symbol, false);
    }
    return true;
}

// Sent without waiting; a refusal (a revoked session) ends the keyboard for the next dictations.
void PortalRemoteKeyboard::keysym(int keysym, bool pressed) {
    // Each press and each release is its own asynchronous call, so a chord of three keys costs six
    // calls.
    QDBusMessage notify = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path, remoteDesktop,
                                                         QStringLiteral("NotifyKeyboardKeysym"));
    // Arguments: the session path, empty options, the keysym, and 1 for pressed or 0 for released.
    notify << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap() << keysym << uint(pressed ? 1 : 0);
    // The watcher is a child of this object, so it is destroyed with it even if no reply has come.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        // Any error ends the keyboard. Events already sent for the same chord or text still go
        // out, and the next pasteChord() or typeText() returns false.
        if (call->isError())
            lose(call->error().message());
        call->deleteLater();
    });
}

} // namespace parlanote
