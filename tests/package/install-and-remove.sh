#!/usr/bin/env bash
# On a throwaway machine, as root (CI sets PARLANOTE_INSTALL_TEST=1): installs the package with apt-get,
# starts the installed Parlanote once as a new user would, removes the package and checks that nothing of
# it is left. The package comes off again even when a check fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
skip() {
    echo "skipped: $*"
    exit 77
}
[ "${PARLANOTE_INSTALL_TEST:-}" = 1 ] || skip "installs system-wide; set PARLANOTE_INSTALL_TEST=1 on a throwaway machine"
[ "$(id -u)" -eq 0 ] || skip "needs root"
installed() { dpkg-query -W -f='${Status}' parlanote 2>/dev/null | grep -q 'install ok installed'; }
installed && skip "a parlanote package is installed already; it is left alone"

deb="$(ls -t "$root"/build/package/parlanote_*.deb 2>/dev/null | head -1 || true)"
[ -n "$deb" ] || deb="$("$root/scripts/package" | tail -1)"
work="$(mktemp -d)"
chmod 755 "$work"
cleanup() {
    installed && apt-get remove -y -q parlanote >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install: $*" >&2
    exit 1
}

apt-get install -y -q --no-install-recommends "$deb" >"$work/apt-install.log" 2>&1 || {
    cat "$work/apt-install.log"
    fail "apt-get install failed"
}
dpkg -L parlanote >"$work/installed"
[ "$(command -v parlanote)" = /usr/bin/parlanote ] || fail "parlanote is not /usr/bin/parlanote"
/usr/bin/parlanote --version
grep -q parlanote.desktop /usr/share/applications/mimeinfo.cache || fail "the menu entry is not in the desktop database"

# The first run of a new user: it claims the sign-in links and starts at login from /usr/bin.
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$root/scripts/desktop-session" bash -c '
    /usr/bin/parlanote >"$HOME/parlanote.log" 2>&1 &
    pid=$!
    for _ in $(seq 150); do
        grep -qx "x-scheme-handler/parlanote-auth=parlanote.desktop" "$XDG_CONFIG_HOME/mimeapps.list" 2>/dev/null &&
            [ -f "$XDG_CONFIG_HOME/autostart/parlanote.desktop" ] && break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" || true
    handler="$(xdg-mime query default x-scheme-handler/parlanote-auth)"
    autostart="$(grep ^Exec= "$XDG_CONFIG_HOME/autostart/parlanote.desktop" 2>/dev/null || true)"
    echo "handler: $handler; autostart: $autostart"
    [ "$handler" = parlanote.desktop ] && [ "${autostart//\"/}" = Exec=/usr/bin/parlanote ] || {
        cat "$HOME/parlanote.log"
        exit 1
    }
' || fail "the first run did not claim the sign-in links or the login item"

apt-get remove -y -q parlanote >"$work/apt-remove.log" 2>&1 || {
    cat "$work/apt-remove.log"
    fail "apt-get remove failed"
}
left=()
while read -r path; do
    [ -d "$path" ] && [ "$path" != /usr/share/doc/parlanote ] && continue
    [ -e "$path" ] && left+=("$path")
done <"$work/installed"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
! grep -q parlanote /usr/share/applications/mimeinfo.cache 2>/dev/null || fail "still in the desktop database"
echo "install: installed, first run seen, removed without a trace"
