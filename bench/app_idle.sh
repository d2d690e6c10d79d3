#!/usr/bin/env bash
# Prints the application's idle CPU (clock ticks over 10 s; 0 means no timer ticks while idle) and
# resident memory. Run inside a desktop: scripts/desktop-session bench/app_idle.sh [build folder]
set -euo pipefail
build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/release}"
home="$(mktemp -d)"
trap 'kill "$app" 2>/dev/null || true; rm -rf "$home"' EXIT
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$build/src/app/parlanote" >/dev/null 2>&1 &
app=$!
sleep 3
before=$(awk '{print $14 + $15}' "/proc/$app/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$app/stat")
echo "application idle: $((after - before)) CPU ticks in 10 s; $(grep VmRSS "/proc/$app/status" | tr -s ' ')"

# The same after the companion panel was opened from the tray icon and closed again: the closed panel
# must not keep a timer or an animation running.
icon=$(xwininfo -root -tree | grep -i '("parlanote"' | awk '{
    for (i = 1; i <= NF; ++i) {
        if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, size, /[x+]/) }
        if ($i ~ /^\+-?[0-9]+\+-?[0-9]+$/) { split($i, at, "+") }
    }
    if (size[1] > 1 && size[1] <= 32 && size[2] <= 32) { print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2); exit }
}')
if [ -z "$icon" ]; then
    echo "panel: no tray icon to click"
    exit 0
fi
read -r x y <<<"$icon"
xdotool mousemove "$x" "$y" click 1
sleep 1.5
if xdotool search --onlyvisible --name '^Parlanote$' >/dev/null; then shown=yes; else shown=no; fi
xdotool key Escape
sleep 1.5
before=$(awk '{print $14 + $15}' "/proc/$app/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$app/stat")
echo "after the panel opened (shown: $shown) and closed: $((after - before)) CPU ticks in 10 s; $(grep VmRSS "/proc/$app/status" | tr -s ' ')"
