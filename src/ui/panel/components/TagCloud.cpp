/*
 * Shows a list of labels as TagChips in a FlowLayout and rebuilds them all on each setItems call.
 * setDimmed fades the whole cloud with an opacity effect, or removes the effect.
 */
#include "ui/panel/components/TagCloud.h"

#include "ui/panel/FlowLayout.h"
#include "ui/panel/components/TagChip.h"

#include <QGraphicsOpacityEffect>

namespace parlanote {

TagCloud::TagCloud(QWidget* parent)
    : QWidget(parent) {
    new FlowLayout(6, 6, this);
}

void TagCloud::setItems(const QStringList& labels, std::function<void(int)> onRemove) {
    // Deleted later: a chip may be the one whose cross is being pressed.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        // Hidden first so the old chip vanishes at once, because deleteLater destroys it only once
        // control returns to the event loop.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (int i = 0; i < labels.size(); ++i)
        layout()->addWidget(new TagChip(
            labels[i], [onRemove, i] { onRemove(i); }, this));
}

void TagCloud::setDimmed(bool dimmed) {
    if (!dimmed) {
        setGraphicsEffect(nullptr);
        return;
    }
    // Qt deletes an effect that is already installed when a new one is set, so repeated dimming
    // does not stack opacity.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.45);
    setGraphicsEffect(effect);
}

int TagCloud::count() const {
    return layout()->count();
}

} // namespace parlanote
