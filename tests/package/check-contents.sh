#!/usr/bin/env bash
# Builds the .deb (scripts/package) and checks what it holds: every file at its place and nothing outside
# /usr, dependencies read off the programs, the menu entry and the AppStream file valid, manual pages made
# from --help, the programs runnable.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deb="$("$root/scripts/package" | tail -1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package: $*" >&2
    exit 1
}
dpkg-deb -x "$deb" "$work/root"
echo "package: $deb"

files=(
    usr/bin/parlanote usr/bin/parlanote-devcloud
    usr/share/applications/parlanote.desktop
    usr/share/metainfo/io.parlanote.Parlanote.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/parlanote.svg
    usr/share/icons/hicolor/scalable/status/parlanote-idle.svg
    usr/share/man/man1/parlanote.1.gz usr/share/man/man1/parlanote-devcloud.1.gz
    usr/lib/systemd/user/parlanote-devcloud.service
    usr/share/doc/parlanote/copyright
)
for size in 16 22 24 32 48 64 128 256 512; do
    files+=("usr/share/icons/hicolor/${size}x${size}/apps/parlanote.png")
done
for file in "${files[@]}"; do
    [ -f "$work/root/$file" ] || fail "missing /$file"
done
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for size in 16 48 256; do
    identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/parlanote.png" |
        grep -qx "${size}x${size}" || fail "the ${size}x${size} icon has another size"
done

version="$(sed -n 's/^project(Parlanote VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not the project's $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6core6 libqt6widgets6 libqt6svg6 libavcodec libavformat libpulse0 libatspi2.0-0; do
    grep -q "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

desktop-file-validate "$work/root/usr/share/applications/parlanote.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.parlanote.Parlanote.metainfo.xml"
grep -qx 'Exec=parlanote %u' "$work/root/usr/share/applications/parlanote.desktop" || fail "Exec line"

unit="$work/root/usr/lib/systemd/user/parlanote-devcloud.service"
grep -qx 'ExecStart=/usr/bin/parlanote-devcloud --host 127.0.0.1 --port 8000' "$unit" || fail "service: $(cat "$unit")"

# The manual pages carry every option of --help, and the programs run from the unpacked tree.
for option in --toggle --release --cancel --retry --sign-out --delete-account; do
    zcat "$work/root/usr/share/man/man1/parlanote.1.gz" | grep -q -- "${option//-/\\\\-}" || fail "man page lacks $option"
done
zcat "$work/root/usr/share/man/man1/parlanote-devcloud.1.gz" | tr '\n' ' ' | grep -q 'default: 8000' ||
    fail "devcloud man page lacks defaults"
[ "$("$work/root/usr/bin/parlanote" --version)" = "Parlanote $version" ] || fail "parlanote --version"
"$work/root/usr/bin/parlanote-devcloud" --help | grep -q -- '--port <port>' || fail "parlanote-devcloud --help"
echo "package: contents checked"
