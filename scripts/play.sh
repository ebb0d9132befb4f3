#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window where there is a display,
# headless otherwise. Extra arguments go to the game (see README for its flags). The game is played
# in Japanese, so it starts with --lang ja unless a --lang is given.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

args=("$@")
# flag_value FLAG: prints the value given to FLAG (as "FLAG VALUE" or "FLAG=VALUE"); fails when
# FLAG is not given.
flag_value() {
  local flag=$1 i
  for ((i = 0; i < ${#args[@]}; i++)); do
    if [ "${args[i]}" = "$flag" ]; then
      echo "${args[i + 1]:-}"
      return 0
    elif [[ "${args[i]}" == "$flag="* ]]; then
      echo "${args[i]#"$flag="}"
      return 0
    fi
  done
  return 1
}

if ! flag_value --lang >/dev/null; then
  args=(--lang ja "${args[@]}")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if frames=$(flag_value --frames); then
    echo "No display found: running headless for $frames frames (your --frames)." >&2
    args=(--headless "${args[@]}")
  else
    echo "No display found: running headless for 600 frames." >&2
    args=(--headless --frames 600 "${args[@]}")
  fi
fi
game=build/release/src/main/fennaru-dungeon
echo "Running: $game ${args[*]}" >&2
exec "$game" "${args[@]}"
