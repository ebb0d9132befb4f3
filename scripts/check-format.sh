#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format 14 makes of it with the
# repository's .clang-format, and names each such file. `clang-format-14 -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi

differing=()
while IFS= read -r -d '' file; do
  if ! "$formatter" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    differing+=("$file")
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')

if [ ${#differing[@]} -ne 0 ]; then
  echo "check-format: these files differ from .clang-format (run $formatter -i on them):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
