#pragma once

#include "ui/panel/PanelContext.h"

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace parlanote {

struct DictationEntry;

// The recent dictations: what landed (copy it again) and what failed (retry or delete it), whether they
// are kept on disk, and clearing them all.
class RecentPage : public QWidget {
    Q_OBJECT

public:
    explicit RecentPage(PanelContext& context, QWidget* parent = nullptr);

private:
    void refresh();
    QWidget* row(const DictationEntry& entry);

    PanelContext& m_context;
    QVBoxLayout* m_list;
};

} // namespace parlanote
