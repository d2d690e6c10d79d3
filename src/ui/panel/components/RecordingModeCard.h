#pragma once

#include "core/settings/SettingsEnums.h"

#include <QAbstractButton>

namespace parlanote {

// A selectable card for a recording mode: title, one line of explanation, and a check when selected.
class RecordingModeCard : public QAbstractButton {
public:
    RecordingModeCard(RecordingMode mode, QString title, QString subtitle, QWidget* parent = nullptr);
    RecordingMode mode() const { return m_mode; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecordingMode m_mode;
    QString m_subtitle;
};

} // namespace parlanote
