/*
 * Runs a menu that deletes itself when closed and whose options share one exclusive action group.
 */
#include "ui/panel/components/HubMenu.h"

#include <QActionGroup>

namespace parlanote {

HubMenu::HubMenu(QWidget* parent)
    : QMenu(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void HubMenu::addOption(const QString& label, bool selected, std::function<void()> action) {
    // The first addOption creates the group and later calls find it among the children, so only
    // one option of a menu is checked at a time.
    auto* group = findChild<QActionGroup*>();
    if (!group)
        group = new QActionGroup(this);
    QAction* option = addAction(label, this, std::move(action));
    option->setCheckable(true);
    option->setChecked(selected);
    group->addAction(option);
}

void HubMenu::addManageRow(const QString& label, std::function<void()> action) {
    // Manage rows are plain actions: not checkable and outside the group.
    addAction(QStringLiteral("+  ") + label, this, std::move(action));
}

} // namespace parlanote
