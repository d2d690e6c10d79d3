#pragma once

#include "ui/hud/RecordingHUDViewModel.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace parlanote {

// The HUD's pill: eleven bars on a dark rounded surface, drawn from the view model. Its timelines tick
// only while a moving mode shows (12 times a second while processing, every frame for the error and
// saved notices); height changes ease in and out over 0.08 s.
class RecordingHUDView : public QWidget {
    Q_OBJECT

public:
    using Mode = RecordingHUDMode;

    static constexpr int barWidth = 3;
    static constexpr int barSpacing = 2;
    static constexpr int rowHeight = 20;
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 8;
    static constexpr double cornerRadius = 16;
    static constexpr double borderWidth = 0.5;
    static constexpr int heightAnimationMs = 80;
    static constexpr int processingTickMs = 1000 / 12;
    static constexpr int frameTickMs = 16;

    RecordingHUDView(RecordingHUDViewModel& model, std::function<MonotonicTime()> now, QWidget* parent = nullptr);

    // What the bars show right now (mid-animation values included).
    const QList<double>& displayedHeights() const { return m_shown; }
    bool isTicking() const { return m_timeline.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void modelChanged();
    void updateTimeline();
    void tick();
    QList<double> targetHeights() const;
    double secondsSince(const std::optional<MonotonicTime>& start) const;
    void animateTo(const QList<double>& heights);

    RecordingHUDViewModel& m_model;
    std::function<MonotonicTime()> m_now;
    QTimer m_timeline;
    QVariantAnimation m_heightAnimation;
    QList<double> m_from;
    QList<double> m_to;
    QList<double> m_shown;
};

} // namespace parlanote
