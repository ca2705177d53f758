#!/usr/bin/env bash
# Renders window/icons/morvane.svg into the PNGs and the Windows .ico that
# are committed beside it. Needs rsvg-convert (librsvg2-bin) and icotool
# (icoutils); run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../window/icons"

for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" morvane.svg --output "morvane-$size.png"
done
# The 256-pixel image is stored as PNG inside the .ico, as Windows expects.
icotool --create --output morvane.ico morvane-16.png morvane-32.png morvane-48.png --raw=morvane-256.png
