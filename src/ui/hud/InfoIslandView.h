#pragma once

#include "ui/hud/InfoIslandViewModel.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace parlanote {

// The notice strip: one row (glyph, text, and for the reconnecting notice a close button) on the same
// dark rounded surface as the HUD's pill.
class InfoIslandView : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 16;
    static constexpr double borderWidth = 0.5;
    static constexpr int horizontalPadding = 14;
    static constexpr int rowSpacing = 8;
    static constexpr int glyphSize = 12;
    static constexpr double minimumPointSize = 7;

    explicit InfoIslandView(InfoIslandViewModel& model, QWidget* parent = nullptr);

    // Told the height the drawn row needs, whenever it changes.
    std::function<void(double)> onContentHeightChange;

    static QString text(InfoIslandPayload payload, const QString& pasteKeys = QStringLiteral("Ctrl+V"));
    QToolButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void payloadChanged();
    void fitText();

    InfoIslandViewModel& m_model;
    QWidget* m_glyph;
    QLabel* m_text;
    QToolButton* m_close;
};

} // namespace parlanote
