#!/usr/bin/env bash
# Draws the real window, after converting 0.75, into docs/window.png at
# twice the normal scale. Run after ./build.sh has configured build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/failure-report.sh
cmake --build build --target window_picture
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/tools/pictures/window_picture docs/window.png
