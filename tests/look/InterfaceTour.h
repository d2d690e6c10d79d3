#pragma once

#include <QRect>
#include <QString>
#include <functional>

namespace parlanote::test {

// One state of the interface on the screen: its name and the part of the screen that shows it. The
// windows that show it are the visible top-level widgets at that moment.
struct TourStop {
    QString name;
    QRect region;
};
using TourVisit = std::function<void(const TourStop&)>;

// The companion panel in one appearance: the overview in each output mode (one with its drop-down open),
// the detail pages, the settings tabs, the delete confirmation, sign-in and each onboarding step with
// and without the permissions. Each state gets `settleMs` of the event loop before its visit.
void tourPanel(bool light, const TourVisit& visit, int settleMs);
// The HUD and the notices in each of their states, near the cursor and at the bottom centre.
void tourOverlays(const TourVisit& visit, int settleMs);

} // namespace parlanote::test
