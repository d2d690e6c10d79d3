/*
 * Implements AccessibilityService over AT-SPI. isEnabled and enable read and set the IsEnabled
 * property of the accessibility bus on the session bus. focusedElement walks desktop, applications
 * and active windows depth first until the element budget or the deadline runs out.
 * setSelectedText deletes any selection, inserts at that point and reads the text back before
 * moving the caret. GObject references are held by unique_ptr or shared_ptr with Unref, and GError
 * out-parameters by ErrorGuard, so early returns release them.
 */
#include "platform/linux/AtspiAccessibilityService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <atspi/atspi.h>

// GIO names a struct member after Qt's "signals" keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace parlanote {

namespace {

// The accessibility bus's switch lives on the session bus; a sick session bus must not hold us either.
constexpr int statusCallTimeoutMs = 1000;

// Null is tolerated, so empty handles can be destroyed. The same deleter lets a FocusedElement's
// shared_ptr drop its reference when the last copy goes.
struct Unref {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

// Unary & is overloaded, so &guard yields the GError** that libatspi calls expect. Any error set
// there is freed when the guard leaves scope.
struct ErrorGuard {
    GError* error = nullptr;
    ~ErrorGuard() {
        if (error)
            g_error_free(error);
    }
    GError** operator&() { return &error; }
    explicit operator bool() const { return error != nullptr; }
};

// Every status call targets the Properties interface of the accessibility bus launcher's object.
QDBusMessage statusCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                          QStringLiteral("org.freedesktop.DBus.Properties"), method);
}

// GNOME keeps the same switch in its interface settings; applications started later read it there.
void enableToolkitAccessibility() {
    // Without the GNOME interface schema, or without the key, nothing is written, so other
    // desktops are unaffected.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (!schema)
        return;
    if (g_settings_schema_has_key(schema, "toolkit-accessibility")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        g_settings_set_boolean(settings, "toolkit-accessibility", TRUE);
        // g_settings_sync flushes the pending write before the settings object is released.
        g_settings_sync();
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
}

// Bounds one search: a number of elements and a deadline.
struct SearchBudget {
    int elements;
    QDeadlineTimer deadline;
    // Both walkers check this before each child, so a search stops at whichever limit comes first.
    bool spent() const { return elements <= 0 || deadline.hasExpired(); }
};

// A missing state set counts as not having the state.
bool hasState(AtspiAccessible* object, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    if (!states)
        return false;
    const bool result = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return result;
}

// Depth-first search for the focused element below object. A call that fails (a target that does not
// answer in time) ends the search of that subtree.
Accessible findFocused(AtspiAccessible* object, SearchBudget& budget) {
    if (budget.spent())
        return nullptr;
    // Every visited element costs one from the budget, including the focused one itself.
    --budget.elements;
    if (hasState(object, ATSPI_STATE_FOCUSED))
        return Accessible(static_cast<AtspiAccessible*>(g_object_ref(object)));
    ErrorGuard error;
    const int children = atspi_accessible_get_child_count(object, &error);
    for (int i = 0; !error && i < children && !budget.spent(); ++i) {
        ErrorGuard childError;
        Accessible child(atspi_accessible_get_child_at_index(object, i, &childError));
        // An error fetching a child abandons this whole subtree, not just that child. A null child
        // without an error is only skipped.
        if (childError)
            return nullptr;
        if (!child)
            continue;
        if (Accessible found = findFocused(child.get(), budget))
            return found;
    }
    return nullptr;
}

// The focused element inside one application's active window.
Accessible findFocusedInApplication(AtspiAccessible* application, SearchBudget& budget) {
    ErrorGuard error;
    const int windows = atspi_accessible_get_child_count(application, &error);
    for (int w = 0; !error && w < windows && !budget.spent(); ++w) {
        ErrorGuard windowError;
        Accessible window(atspi_accessible_get_child_at_index(application, w, &windowError));
        if (windowError)
            return nullptr;
        // Inactive windows are skipped without costing any budget; only elements visited by
        // findFocused are counted.
        if (!window || !hasState(window.get(), ATSPI_STATE_ACTIVE))
            continue;
        if (Accessible focused = findFocused(window.get(), budget))
            return focused;
    }
    return nullptr;
}

QString takeString(gchar* text) {
    const QString result = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return result;
}

AtspiAccessible* element(const AccessibilityService::FocusedElement& focused) {
    return static_cast<AtspiAccessible*>(focused.handle.get());
}

// GTK counts insert_text's length in bytes, Qt in UTF-16 units.
int insertLength(AtspiAccessible* object, const QString& text) {
    ErrorGuard error;
    Accessible application(atspi_accessible_get_application(object, &error));
    gchar* toolkit = application ? atspi_accessible_get_toolkit_name(application.get(), nullptr) : nullptr;
    // The toolkit name is compared case-insensitively. An unknown or unreadable toolkit counts as
    // bytes, so "é" gives 1 for Qt and 2 otherwise.
    const bool qt = toolkit && QByteArray(toolkit).toLower().startsWith("qt");
    g_free(toolkit);
    return qt ? int(text.size()) : int(text.toUtf8().size());
}

// Where the text goes: the selection, removed first, or the caret. None when the target does not answer;
// nothing has been changed in it then.
std::optional<int> prepareInsertionPoint(AtspiText* text, AtspiEditableText* editable) {
    ErrorGuard error;
    // A negative caret means the element has none, so there is nowhere to insert.
    const int caret = atspi_text_get_caret_offset(text, &error);
    if (error || caret < 0)
        return std::nullopt;
    const int selections = atspi_text_get_n_selections(text, &error);
    if (error)
        return std::nullopt;
    if (selections <= 0)
        return caret;
    AtspiRange* selection = atspi_text_get_selection(text, 0, &error);
    std::optional<int> position = caret;
    if (error)
        position.reset();
    else if (selection && selection->end_offset > selection->start_offset) {
        ErrorGuard deleteError;
        atspi_editable_text_delete_text(editable, selection->start_offset, selection->end_offset, &deleteError);
        position = deleteError ? std::nullopt : std::optional<int>(selection->start_offset);
    }
    g_free(selection);
    return position;
}

} // namespace

// libatspi cannot be initialised again after atspi_exit(): the connection lives as long as the process.
bool AtspiAccessibilityService::ensureConnected() {
    // The function-local static runs atspi_init once, even across threads. Its result, success or
    // failure, is kept for the life of the process.
    static const bool initialised = atspi_init() >= 0;
    return initialised;
}

bool AtspiAccessibilityService::isEnabled() {
    QDBusMessage get = statusCall(QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    // A timeout, an error reply or a reply without arguments all count as disabled.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, statusCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool AtspiAccessibilityService::enable() {
    QDBusMessage set = statusCall(QStringLiteral("Set"));
    // Properties.Set takes its value as a variant, hence the QDBusVariant wrapper.
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(set, QDBus::Block, statusCallTimeoutMs);
    // The GNOME setting is written whatever the reply. The result re-reads IsEnabled, so true
    // means the bus now reports it on.
    enableToolkitAccessibility();
    return reply.type() == QDBusMessage::ReplyMessage && isEnabled();
}

std::optional<AccessibilityService::FocusedElement> AtspiAccessibilityService::focusedElement(double timeoutSeconds) {
    if (!ensureConnected())
        return std::nullopt;
    // Seconds become milliseconds, so 0.5 gives 500. The same value is set as both AT-SPI call
    // time-outs, and the search deadline is searchBudgetInTimeouts times it.
    const int timeoutMs = int(timeoutSeconds * 1000);
    atspi_set_timeout(timeoutMs, timeoutMs);
    SearchBudget budget{maxVisitedElements, QDeadlineTimer(qint64(timeoutMs) * searchBudgetInTimeouts)};
    Accessible desktop(atspi_get_desktop(0));
    if (!desktop)
        return std::nullopt;
    ErrorGuard error;
    const int applications = atspi_accessible_get_child_count(desktop.get(), &error);
    for (int a = 0; !error && a < applications && !budget.spent(); ++a) {
        // An application that cannot be fetched is skipped rather than ending the search.
        Accessible application(atspi_accessible_get_child_at_index(desktop.get(), a, nullptr));
        if (!application)
            continue;
        if (Accessible focused = findFocusedInApplication(application.get(), budget)) {
            const qint64 processId = atspi_accessible_get_process_id(application.get(), nullptr);
            const QString role = takeString(atspi_accessible_get_role_name(focused.get(), nullptr));
            const QString name = takeString(atspi_accessible_get_name(application.get(), nullptr));
            // The reference moves into the shared_ptr with Unref, so it is dropped when the last
            // copy of the element goes.
            AtspiAccessible* raw = focused.release();
            return FocusedElement{processId, std::shared_ptr<void>(raw, Unref()), role, name};
        }
    }
    return std::nullopt;
}

bool AtspiAccessibilityService::isSelectedTextSettable(const FocusedElement& focused) {
    AtspiAccessible* object = element(focused);
    // A null handle or an element not marked editable is refused before asking for interfaces.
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

    // The first calls only read: a target that does not answer is left before anything in it changed.
    const std::optional<int> position = prepareInsertionPoint(textInterface.get(), editable.get());
    if (!position)
        return false;
    const QByteArray utf8 = text.toUtf8();
    ErrorGuard error;
    // The length is counted per insertLength, bytes or UTF-16 units depending on the toolkit. A
    // false return or a set error both count as failure.
    if (!atspi_editable_text_insert_text(editable.get(), *position, utf8.constData(), insertLength(object, text),
                                         &error) ||
        error)
        return false;

    // Offsets count characters (code points): read back exactly what should now stand there.
    const int characters = int(text.toUcs4().size());
    // For "héllo" this reads offsets position to position + 5. On a match the caret moves to just
    // after the inserted text.
    gchar* landed = atspi_text_get_text(textInterface.get(), *position, *position + characters, nullptr);
    const bool confirmed = landed && QString::fromUtf8(landed) == text;
    g_free(landed);
    if (confirmed)
        atspi_text_set_caret_offset(textInterface.get(), *position + characters, nullptr);
    return confirmed;
}

std::optional<QChar> AtspiAccessibilityService::characterBeforeInsertion(const FocusedElement& focused) {
    std::unique_ptr<AtspiText, Unref> text(atspi_accessible_get_text_iface(element(focused)));
    if (!text)
        return std::nullopt;
    ErrorGuard error;
    // The insertion point is the caret, or the start of a non-empty selection, as in
    // prepareInsertionPoint.
    int position = atspi_text_get_caret_offset(text.get(), &error);
    if (error || position < 0)
        return std::nullopt;
    if (atspi_text_get_n_selections(text.get(), &error) > 0 && !error) {
        AtspiRange* selection = atspi_text_get_selection(text.get(), 0, &error);
        if (!error && selection && selection->end_offset > selection->start_offset)
            position = selection->start_offset;
        g_free(selection);
    }
    // At offset 0 there is no character before the insertion point.
    if (error || position <= 0)
        return std::nullopt;
    gchar* before = atspi_text_get_text(text.get(), position - 1, position, &error);
    const QString character = before ? QString::fromUtf8(before) : QString();
    g_free(before);
    if (error || character.isEmpty())
        return std::nullopt;
    // This is the first UTF-16 unit of the character, which is a high surrogate for characters
    // outside the Basic Multilingual Plane.
    return character.front();
}

} // namespace parlanote
