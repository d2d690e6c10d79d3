#pragma once

#include "core/paste/PasteKeys.h"
#include "core/support/RawValue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace parlanote {

enum class InfoIslandPayload { savedToClipboard, reconnecting, signedOut, passwordField };

// Why the island went away; the log names it by its case.
enum class InfoIslandDismissReason { cmdV, escKey, closeButton, external };

template <>
struct EnumCases<InfoIslandDismissReason> {
    static constexpr EnumCase<InfoIslandDismissReason> all[] = {{InfoIslandDismissReason::cmdV, "cmdV"},
                                                                {InfoIslandDismissReason::escKey, "escKey"},
                                                                {InfoIslandDismissReason::closeButton, "closeButton"},
                                                                {InfoIslandDismissReason::external, "external"}};
};

// What the island shows; none draws nothing. Main thread.
class InfoIslandViewModel : public QObject {
    Q_OBJECT

public:
    std::optional<InfoIslandPayload> payload() const { return m_payload; }
    void setPayload(std::optional<InfoIslandPayload> payload) {
        m_payload = payload;
        emit payloadChanged();
    }

    // The keys the saved-to-clipboard notice names: the ones that paste in the window the text was for.
    const QString& pasteKeys() const { return m_pasteKeys; }
    void setPasteKeys(const QString& keys) { m_pasteKeys = keys; }

    // Called by the reconnecting notice's close button.
    std::function<void()> onCloseTapped;

signals:
    void payloadChanged();

private:
    std::optional<InfoIslandPayload> m_payload;
    QString m_pasteKeys = PasteKeysTable::label(PasteKeys::ctrlV);
};

} // namespace parlanote
