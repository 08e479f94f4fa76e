#!/usr/bin/env bash
# Regenerates docs/screenshot.png, the picture of the main window in the
# README: starts the program with the README's run command on a virtual X
# display, generates a field, runs 30 generations, rests the pointer on
# "Anzahl Generationen" so that its hint shows, and takes a picture of the
# window.
#
#   scripts/screenshot.sh
#
# With --tour and a directory it instead takes pictures of the whole screen
# for checking the program by eye: a field drawn, the colour dialog, the
# window after the colour of live cells was changed, and the info window.
#
#   scripts/screenshot.sh --tour DIRECTORY
#
# Installing needs root (or sudo) on Debian 12, as for scripts/cellwright.sh.
set -euo pipefail

tour_dir=""
if [ "${1:-}" = --tour ]; then
    if [ -z "${2:-}" ]; then
        echo "usage: $0 [--tour DIRECTORY]" >&2
        exit 2
    fi
    mkdir -p "$2"
    tour_dir="$(cd "$2" && pwd)"
fi

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh

packages=(xvfb xauth xdotool imagemagick)
install_missing "${packages[@]}"

if [ -z "${CELLWRIGHT_ON_XVFB:-}" ]; then
    exec env CELLWRIGHT_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" ${tour_dir:+--tour "$tour_dir"}
fi

# A German user's locale, for the decimal comma of the population read-out.
LANG=de_DE.UTF-8 LC_ALL= scripts/cellwright.sh run &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT

# The first run builds the program first.
window=""
for _ in $(seq 1200); do
    window=$(xdotool search --name '^Zellenreigen - Cellwright' 2>/dev/null | head -n 1 || true)
    if [ -n "$window" ] || ! kill -0 "$program" 2>/dev/null; then
        break
    fi
    sleep 1
done
if [ -z "$window" ]; then
    echo "The program's window did not appear." >&2
    exit 1
fi
sleep 1

# Positions are in the window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }

if [ -n "$tour_dir" ]; then
    shot() { import -window root "$tour_dir/$1.png" && echo "Wrote $tour_dir/$1.png"; }
    click 55 20                         # "Feld generieren"
    sleep 1
    shot 1-field
    click 186 298                       # the box beside "Lebewesen"
    sleep 1
    shot 2-colour-dialog
    click 350 159                       # the dialog's yellow, centred over the window
    click 563 425                       # "OK"
    sleep 1
    shot 3-live-cells-yellow
    click 725 20                        # "Info"
    sleep 1
    shot 4-info
    exit 0
fi

xdotool windowfocus "$window"
xdotool key --window "$window" Return   # "Feld generieren" from the focused "Kästchen pro Reihe"
click 300 122 && click 300 122          # select the text of "Anzahl Generationen"
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 30
click 140 20                            # "Start"
sleep 2
xdotool mousemove --window "$window" 292 122
sleep 1

mkdir -p docs
import -window "$window" docs/screenshot.png
echo "Wrote docs/screenshot.png"
