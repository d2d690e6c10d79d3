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
