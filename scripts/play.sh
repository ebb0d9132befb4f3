#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window where there is a display,
# headless otherwise. Extra arguments go to the game (see README for its flags).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless for 600 frames." >&2
  args=(--headless --frames 600 "${args[@]}")
fi
exec build/release/src/main/fennaru-dungeon "${args[@]}"
