#!/usr/bin/env bash
# Without a display, or with one that nothing answers, the programs end at
# once with one line naming it.
set -uo pipefail
for bin in "$@"; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$bin" 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || { echo "$bin: status $status, want 1"; exit 1; }
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || { echo "$bin: more than one line: $err"; exit 1; }
  case "$err" in *DISPLAY*) ;; *) echo "$bin: the message does not name DISPLAY: $err"; exit 1 ;; esac
  # A DISPLAY with no X server behind it: the same, within seconds, naming
  # the display.
  start=$SECONDS
  err=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97 timeout 10 "$bin" 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || { echo "$bin with DISPLAY=:97: status $status, want 1"; exit 1; }
  [ $((SECONDS - start)) -le 5 ] || { echo "$bin with DISPLAY=:97: took more than 5 s"; exit 1; }
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || { echo "$bin with DISPLAY=:97: more than one line: $err"; exit 1; }
  case "$err" in *:97*) ;; *) echo "$bin: the message does not name the display: $err"; exit 1 ;; esac
done
echo "no-display test passed"
