#pragma once

#include <QWidget>
#include <functional>

class QScrollArea;

namespace parlanote {

// One of the companion panel's two windows: a frameless, rounded dark card that can take the keyboard
// focus (it has text fields) but stays out of the task bar, holding one page at a time.
class PanelWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 16;

    explicit PanelWindow(const QString& title, QWidget* parent = nullptr);

    // Replaces the page; the old one is deleted.
    void setPage(QWidget* page);
    QWidget* page() const { return m_page; }
    // The height the page asks for.
    int contentHeight() const;

    std::function<void(double)> onContentHeightChange;
    std::function<void()> onEscape;
    std::function<void()> onOpenSettings;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_scroll;
    QWidget* m_page = nullptr;
};

} // namespace parlanote
