#!/usr/bin/env bash
# Prints what a screen reader gets of the main window and the other windows,
# opened by their keys through xdotool: starts the program
# built in build/release (or the one given) on a virtual X display with
# Qt's accessibility bridge on, in a D-Bus session of its own with the
# AT-SPI bus, and reads the window's accessibility tree through pyatspi
# (scripts/lib/accessibility-tree.py).
#
#   scripts/accessibility-tree.sh [PROGRAM] [SCALE_FACTOR]
#
# Installing needs root (or sudo) on Debian 12, as for scripts/cellwright.sh.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh

install_missing xvfb xauth dbus at-spi2-core python3-pyatspi xdotool

program="${1:-build/release/app/cellwright}"
scale="${2:-1}"
if [ ! -x "$program" ]; then
    echo "No program at $program; build it first (scripts/cellwright.sh run)." >&2
    exit 1
fi
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

if [ -z "${CELLWRIGHT_IN_SESSION:-}" ]; then
    exec env CELLWRIGHT_IN_SESSION=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        dbus-run-session -- "$0" "$program" "$scale"
fi

# The AT-SPI bus and its registry, as a desktop session starts them.
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
"$launcher" --launch-immediately &
launcher_pid=$!
sleep 1
"$registry" --use-gnome-session=false 2>/dev/null &
registry_pid=$!

LANG=de_DE.UTF-8 LC_ALL= QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_SCALE_FACTOR="$scale" "$program" &
program_pid=$!
trap 'kill "$program_pid" "$registry_pid" "$launcher_pid" 2>/dev/null || true' EXIT

# Debian's own Python, which has the bindings.
/usr/bin/python3 scripts/lib/accessibility-tree.py Cellwright
