#pragma once

#include "core/settings/SettingsEnums.h"

#include <QAbstractButton>

namespace parlanote {

// A miniature screen showing where the HUD's pill goes for a placement; checkable, with its label.
class HUDPositionThumbnail : public QAbstractButton {
public:
    HUDPositionThumbnail(HUDPlacement placement, QString label, QWidget* parent = nullptr);
    HUDPlacement placement() const { return m_placement; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HUDPlacement m_placement;
};

} // namespace parlanote
