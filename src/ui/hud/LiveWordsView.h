#pragma once

#include <QWidget>

namespace parlanote {

// The words heard so far, in a strip beside the HUD's pill: the newest on the right, the oldest fading
// out at the left edge. A preview only; it never takes focus. Screen readers find the words in its
// accessible description, which changes with them.
class LiveWordsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 12;
    static constexpr int fadeWidth = 36;
    static constexpr double borderWidth = 0.5;

    explicit LiveWordsView(QWidget* parent = nullptr);

    void setWords(const QString& words);
    const QString& words() const { return m_words; }
    // As wide as the words need, up to the strip's full width.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_words;
};

} // namespace parlanote
