#!/usr/bin/env bash
# Without a display the programs end at once with one line naming DISPLAY.
set -uo pipefail
for bin in "$@"; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$bin" 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || { echo "$bin: status $status, want 1"; exit 1; }
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || { echo "$bin: more than one line: $err"; exit 1; }
  case "$err" in *DISPLAY*) ;; *) echo "$bin: the message does not name DISPLAY: $err"; exit 1 ;; esac
done
echo "no-display test passed"
