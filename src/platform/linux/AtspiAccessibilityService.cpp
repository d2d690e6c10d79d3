#include "platform/linux/AtspiAccessibilityService.h"

#include "platform/linux/XTestKeySynthesizer.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <atspi/atspi.h>

namespace parlanote {

namespace {

constexpr int maxVisitedElements = 4000;

struct Unref {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

struct ErrorGuard {
    GError* error = nullptr;
    ~ErrorGuard() {
        if (error)
            g_error_free(error);
    }
    GError** operator&() { return &error; }
    explicit operator bool() const { return error != nullptr; }
};

bool hasState(AtspiAccessible* object, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    if (!states)
        return false;
    const bool result = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return result;
}

// Depth-first search for the focused element below object.
Accessible findFocused(AtspiAccessible* object, int& budget) {
    if (--budget < 0)
        return nullptr;
    if (hasState(object, ATSPI_STATE_FOCUSED))
        return Accessible(static_cast<AtspiAccessible*>(g_object_ref(object)));
    ErrorGuard error;
    const int children = atspi_accessible_get_child_count(object, &error);
    for (int i = 0; i < children && budget > 0; ++i) {
        ErrorGuard childError;
        Accessible child(atspi_accessible_get_child_at_index(object, i, &childError));
        if (!child)
            continue;
        if (Accessible found = findFocused(child.get(), budget))
            return found;
    }
    return nullptr;
}

AtspiAccessible* element(const AccessibilityService::FocusedElement& focused) {
    return static_cast<AtspiAccessible*>(focused.handle.get());
}

// GTK counts insert_text's length in bytes, Qt in UTF-16 units.
int insertLength(AtspiAccessible* object, const QString& text) {
    ErrorGuard error;
    Accessible application(atspi_accessible_get_application(object, &error));
    gchar* toolkit = application ? atspi_accessible_get_toolkit_name(application.get(), nullptr) : nullptr;
    const bool qt = toolkit && QByteArray(toolkit).toLower().startsWith("qt");
    g_free(toolkit);
    return qt ? int(text.size()) : int(text.toUtf8().size());
}

} // namespace

AtspiAccessibilityService::AtspiAccessibilityService(XTestKeySynthesizer& keys)
    : m_keys(keys) {}

AtspiAccessibilityService::~AtspiAccessibilityService() {
    if (m_initialised)
        atspi_exit();
}

bool AtspiAccessibilityService::ensureConnected() {
    if (!m_initialised)
        m_initialised = atspi_init() >= 0;
    return m_initialised;
}

bool AtspiAccessibilityService::isTrusted() {
    QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QDBusConnection::sessionBus());
    const QDBusReply<QDBusVariant> enabled =
        bus.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"));
    return enabled.isValid() && enabled.value().variant().toBool() && m_keys.isAvailable();
}

std::optional<AccessibilityService::FocusedElement> AtspiAccessibilityService::focusedElement(double timeoutSeconds) {
    if (!ensureConnected())
        return std::nullopt;
    atspi_set_timeout(int(timeoutSeconds * 1000), int(timeoutSeconds * 1000));
    Accessible desktop(atspi_get_desktop(0));
    if (!desktop)
        return std::nullopt;
    ErrorGuard error;
    const int applications = atspi_accessible_get_child_count(desktop.get(), &error);
    int budget = maxVisitedElements;
    for (int a = 0; a < applications; ++a) {
        Accessible application(atspi_accessible_get_child_at_index(desktop.get(), a, nullptr));
        if (!application)
            continue;
        const int windows = atspi_accessible_get_child_count(application.get(), nullptr);
        for (int w = 0; w < windows; ++w) {
            Accessible window(atspi_accessible_get_child_at_index(application.get(), w, nullptr));
            if (!window || !hasState(window.get(), ATSPI_STATE_ACTIVE))
                continue;
            if (Accessible focused = findFocused(window.get(), budget)) {
                const qint64 processId = atspi_accessible_get_process_id(application.get(), nullptr);
                AtspiAccessible* raw = focused.release();
                return FocusedElement{processId, std::shared_ptr<void>(raw, Unref())};
            }
        }
    }
    return std::nullopt;
}

bool AtspiAccessibilityService::isSelectedTextSettable(const FocusedElement& focused) {
    AtspiAccessible* object = element(focused);
    if (!object || !hasState(object, ATSPI_STATE_EDITABLE))
        return false;
    std::unique_ptr<AtspiEditableText, Unref> editable(atspi_accessible_get_editable_text_iface(object));
    std::unique_ptr<AtspiText, Unref> text(atspi_accessible_get_text_iface(object));
    return editable && text;
}

bool AtspiAccessibilityService::setSelectedText(const FocusedElement& focused, const QString& text) {
    AtspiAccessible* object = element(focused);
    std::unique_ptr<AtspiEditableText, Unref> editable(atspi_accessible_get_editable_text_iface(object));
    std::unique_ptr<AtspiText, Unref> textInterface(atspi_accessible_get_text_iface(object));
    if (!editable || !textInterface)
        return false;

    // Replace the selection, or insert at the caret when nothing is selected.
    int position = atspi_text_get_caret_offset(textInterface.get(), nullptr);
    if (atspi_text_get_n_selections(textInterface.get(), nullptr) > 0) {
        AtspiRange* selection = atspi_text_get_selection(textInterface.get(), 0, nullptr);
        if (selection && selection->end_offset > selection->start_offset) {
            atspi_editable_text_delete_text(editable.get(), selection->start_offset, selection->end_offset, nullptr);
            position = selection->start_offset;
        }
        g_free(selection);
    }
    if (position < 0)
        return false;
    const QByteArray utf8 = text.toUtf8();
    ErrorGuard error;
    if (!atspi_editable_text_insert_text(editable.get(), position, utf8.constData(), insertLength(object, text),
                                         &error) ||
        error)
        return false;

    // Offsets count characters (code points): read back exactly what should now stand there.
    const int characters = int(text.toUcs4().size());
    gchar* landed = atspi_text_get_text(textInterface.get(), position, position + characters, nullptr);
    const bool confirmed = landed && QString::fromUtf8(landed) == text;
    g_free(landed);
    if (confirmed)
        atspi_text_set_caret_offset(textInterface.get(), position + characters, nullptr);
    return confirmed;
}

} // namespace parlanote
