#pragma once

#include <QWidget>
#include <functional>

namespace parlanote {

// Removable chips that wrap onto rows (a FlowLayout); dimmed when the items do not apply right now.
class TagCloud : public QWidget {
public:
    explicit TagCloud(QWidget* parent = nullptr);

    // Replaces the chips; onRemove gets the index of the chip whose cross was pressed.
    void setItems(const QStringList& labels, std::function<void(int)> onRemove);
    void setDimmed(bool dimmed);
    int count() const;
};

} // namespace parlanote
