#pragma once

#include <QMenu>
#include <functional>

namespace parlanote {

// The overview's drop-down: options with the current one checked, dividers, and "manage" rows that lead
// elsewhere (marked with a plus). Deletes itself when closed.
class HubMenu : public QMenu {
public:
    explicit HubMenu(QWidget* parent = nullptr);

    void addOption(const QString& label, bool selected, std::function<void()> action);
    void addDivider() { addSeparator(); }
    void addManageRow(const QString& label, std::function<void()> action);
};

} // namespace parlanote
