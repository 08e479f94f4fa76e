#!/usr/bin/env bash
# Renders the program's icon, packaging/icons/hicolor/scalable/apps/
# org.cellwright.Cellwright.svg, into the PNG sizes of the hicolor theme
# beside it. Run it after changing the SVG and commit the pictures: the build
# embeds them in the program and installs them, and needs no SVG renderer.
#
#   scripts/icons.sh
#
# Installing needs root (or sudo) on Debian 12, as for scripts/cellwright.sh.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh

install_missing librsvg2-bin

icons=packaging/icons/hicolor
svg="$icons/scalable/apps/org.cellwright.Cellwright.svg"
for size in 16 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output "$icons/${size}x${size}/apps/org.cellwright.Cellwright.png" "$svg"
done
