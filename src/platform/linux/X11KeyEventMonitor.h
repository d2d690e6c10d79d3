#pragma once

#include "core/system/KeyEventMonitor.h"

#include <map>
#include <set>

namespace parlanote {

class X11Display;

// Global key monitors on XInput 2 raw key events of every master device: they observe keys pressed in
// any application without taking them. Raw events carry no modifier state, so it is rebuilt from the
// modifier keys seen going down and up; a release of a key that is not down (a duplicate) is ignored.
class X11KeyEventMonitor final : public KeyEventMonitor {
public:
    explicit X11KeyEventMonitor(X11Display& display);
    ~X11KeyEventMonitor() override;

    std::optional<int> install(quint64 mask, std::function<void(const KeyEvent&)> handler) override;
    void remove(int token) override;

private:
    bool select(bool on);
    void handleRawKey(unsigned int keycode, bool pressed);

    X11Display& m_display;
    int m_opcode = -1;
    int m_eventHandler = 0;
    bool m_selected = false;
    std::map<int, std::pair<quint64, std::function<void(const KeyEvent&)>>> m_monitors;
    int m_next = 0;
    std::set<unsigned int> m_down;
    std::map<unsigned int, quint64> m_modifierKeys; // keycode → flag, for the modifier keys that are down
};

} // namespace parlanote
