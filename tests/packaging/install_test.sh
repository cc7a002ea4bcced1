#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would, checks the menu entry and its icon,
# then starts the program from the entry's Exec line in folders of its own: it must open its
# window (its socket answers), map its translation from the installed layout and end cleanly.
#   install_test.sh <build dir>
set -euo pipefail
build=$1
work=$(mktemp -d)
program=
cleanup() {
    [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/tarnelo.desktop
for f in bin/tarnelo share/applications/tarnelo.desktop \
         share/icons/hicolor/16x16/apps/tarnelo.png share/icons/hicolor/32x32/apps/tarnelo.png \
         share/icons/hicolor/scalable/apps/tarnelo.svg; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# The program looks for languages/, programopener, the manual and the notices in the folder of
# its real file.
real=$(readlink -f "$prefix/bin/tarnelo")
home=$(dirname "$real")
for f in programopener languages/orvel_en.qm languages/orvel_sv.qm Manual.html LICENSE-3RDPARTY.txt; do
    [ -e "$home/$f" ] || fail "$f is not beside the program ($home)"
done
[ -x "$home/programopener" ] || fail "programopener is not executable"

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
icon=$(sed -n 's/^Icon=//p' "$entry")
for kind in 16x16/apps/"$icon".png 32x32/apps/"$icon".png scalable/apps/"$icon".svg; do
    [ -s "$prefix/share/icons/hicolor/$kind" ] || fail "no icon $kind"
done
# The scalable icon is a picture, not an empty or broken file.
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "$icon.svg is no picture"

# The Exec line without its field codes, as a menu runs it.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[a-zA-Z]//g')
[ "$exec_line" = "$prefix/bin/tarnelo" ] || fail "Exec= names $exec_line"

mkdir -p "$work/config" "$work/cache" "$work/data"
mkdir -m 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen LANG=sv_SE.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE
cd "$work"
$exec_line >"$work/out" 2>&1 &
program=$!

answered=
for _ in $(seq 1 300); do
    if "$prefix/bin/tarnelo" --getgroups x >/dev/null 2>&1; then
        answered=1
        break
    fi
    kill -0 "$program" 2>/dev/null || { cat "$work/out" >&2; fail "the program ended early"; }
    sleep 0.2
done
[ -n "$answered" ] || { cat "$work/out" >&2; fail "the window's socket never answered"; }
grep -q "$home/languages/orvel_sv.qm" "/proc/$program/maps" || fail "the Swedish translation is not loaded"
[ -e "$XDG_CONFIG_HOME/Tarnelo/styles" ] || fail "the styles were not installed in the configuration folder"

kill -TERM "$program"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || { cat "$work/out" >&2; fail "the program ended with $status after SIGTERM"; }
grep -q "<key>selected_lang</key>" "$XDG_CONFIG_HOME/Tarnelo/application.settings" || fail "no settings saved"
echo "installed layout, menu entry and start from it: ok"
