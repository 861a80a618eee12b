#!/usr/bin/env bash
# Installs what is missing, builds the release preset and plays. With a display (X11 or Wayland) the
# game opens its window (arguments go to rooster; see rooster --help). Without one, eight bots play a
# headless deathmatch on Dust2 on the simulated clock (240 s, two periods of 120 s); the report goes to
# build/last-match.json and a summary to the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

bin=build/release/src/app
# The window is there when rooster, given a display, offers its window's options.
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$bin/rooster" --help 2>/dev/null | grep -q -- "--fullscreen"; then
  exec "$bin/rooster" "$@"
fi

report=build/last-match.json
echo "play: no display; eight bots play a headless match (report: $report)"
"$bin/rooster-sim" --mode PvP --map Dust2 --players 8 --seconds 240 --period 120 --report "$report"
