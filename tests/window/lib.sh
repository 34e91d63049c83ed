# shellcheck shell=bash
# Shared by the window tests: a virtual X server, a program's window, and
# waiting for what the test expects to see (a window, a pixel, a file, a
# process ending) rather than for a fixed time. Sourced; sets work, xvfb,
# display and DISPLAY.

work=$(mktemp -d)
display=${VESKA_TEST_DISPLAY:-:$((100 + RANDOM % 800))}
export DISPLAY=$display SDL_AUDIODRIVER=dummy
wm=""

# What fails the test, unless the script has its own.
declare -F fail >/dev/null || fail() {
  echo "$*"
  exit 1
}

# How long a wait may take before the test fails: what is waited for
# normally comes within a fraction of a second, the rest is room for a
# loaded machine.
wait_seconds=${VESKA_TEST_WAIT:-15}

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
# Fails after SECONDS, saying on standard error what was waited for.
wait_for() {
  local seconds=$1 now=${EPOCHREALTIME//[.,]/}
  local deadline=$((now + seconds * 1000000))
  shift
  until "$@"; do
    now=${EPOCHREALTIME//[.,]/}
    if ((now > deadline)); then
      echo "waited $seconds s in vain for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

# gone PID: the process has ended.
gone() { [ -n "$1" ] && ! kill -0 "$1" 2>/dev/null; }
# wait_for_exit PID [SECONDS]: the process ends.
wait_for_exit() { wait_for "${2:-$wait_seconds}" gone "$1"; }
# wait_for_file FILE: the file exists.
wait_for_file() { wait_for "$wait_seconds" test -e "$1"; }

# set_work_area W H: the desktop's work area, which sizes a program's first
# window (at 4:3, about 85 % of it). The tests' coordinates are those of a
# 640x480 window: their desktop has a work area too small for more.
set_work_area() { xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $1, $2"; }
small_work_area() { set_work_area 752 564; }

# start_xvfb: a virtual X server of our own on $display (kept as it is
# between clients: the work area set stays), up when it says it is ready. If it ends at once, the number is still held (by the last
# test's server, still going away): once it is free, again.
xvfb_settled() { [ -s "$work/xvfb.ready" ] || gone "$xvfb"; }
display_free() { [ ! -e "/tmp/.X${display#:}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display#:}" ]; }
start_xvfb() {
  for _ in 1 2 3 4 5; do
    : >"$work/xvfb.ready"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset -displayfd 3 3>"$work/xvfb.ready" >>"$work/xvfb.log" 2>&1 &
    xvfb=$!
    wait_for "$wait_seconds" xvfb_settled || break
    [ -s "$work/xvfb.ready" ] && small_work_area && return 0
    wait_for "$wait_seconds" display_free || break
  done
  cat "$work/xvfb.log"
  fail "no X server on $display"
}
start_xvfb

# start_wm [ARGS...]: openbox, once it manages the screen; stop_wm.
wm_running() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*$') || return 1
  xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -q Openbox
}
start_wm() {
  openbox "$@" >/dev/null 2>&1 &
  wm=$!
  wait_for "$wait_seconds" wm_running || fail "openbox did not start"
  small_work_area
}
# managed: the window manager has framed the program's window (keys sent
# to the window before that may find it between two parents).
managed() { xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
wait_for_managed() { wait_for "$wait_seconds" managed || fail "the window manager did not take the window"; }
stop_wm() {
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  wm=""
}

# find_window TITLE [PID]: sets win to the id of the program's window (of
# process PID when given, which must not end first), once it is there.
window_there() {
  win=$(xdotool search --all ${2:+--pid "$2"} --name "^$1( |\$)" 2>/dev/null | head -n1 || true)
  [ -n "$win" ] || { [ -n "${2:-}" ] && gone "$2"; }
}
find_window() { wait_for "$wait_seconds" window_there "$@" && [ -n "$win" ]; }

# window_place: sets X and Y to the screen position of the window's top-left
# pixel (under a window manager too), W and H to its size.
window_place() {
  local info
  info=$(xwininfo -id "$win" 2>/dev/null) || return 1
  [[ $info =~ Absolute\ upper-left\ X:\ *([0-9-]+).*Absolute\ upper-left\ Y:\ *([0-9-]+).*Width:\ *([0-9]+).*Height:\ *([0-9]+) ]] ||
    return 1
  X=${BASH_REMATCH[1]} Y=${BASH_REMATCH[2]} W=${BASH_REMATCH[3]} H=${BASH_REMATCH[4]}
}

# pixel X Y: the colour at (X, Y) of the window as #RRGGBB; pixel_at X Y:
# the same, the window's place already taken by window_place.
pixel_at() {
  local got
  got=$(import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:-) || return 1
  [[ $got =~ (#[0-9A-F]{6}) ]] && echo "${BASH_REMATCH[1]}"
}
pixel() { window_place && pixel_at "$@"; }
# pixels_are X Y COLOUR [X Y COLOUR...]: each pixel has its colour; "!"
# before a colour: any other.
pixels_are() {
  local got
  window_place || return 1
  while (($# >= 3)); do
    got=$(pixel_at "$1" "$2") || return 1
    case $3 in
      !*) [ "$got" != "${3#!}" ] || return 1 ;;
      *) [ "$got" = "$3" ] || return 1 ;;
    esac
    shift 3
  done
}
# want X Y COLOUR WHAT: the window's pixel becomes COLOUR.
want() { wait_for "$wait_seconds" pixels_are "$1" "$2" "$3" || fail "pixel $1,$2: $(pixel "$1" "$2"), want $3 ($4)"; }

# size_is WxH: the window has that size; wait_for_size WxH.
size_is() { window_place && [ "${W}x$H" = "$1" ]; }
wait_for_size() { wait_for "$wait_seconds" size_is "$1"; }

# move_to_corner: the window moved to the top-left corner of the screen
# (where a window manager puts it when one runs).
# A move asked for before the program has placed its window may be undone
# by that placing (slow under the sanitizers): asked again until it holds.
at_corner() { window_place && [ "$X,$Y" = 0,0 ]; }
moved_to_corner() { at_corner || { xdotool windowmove "$win" 0 0 >/dev/null 2>&1; false; }; }
move_to_corner() {
  xdotool windowmove --sync "$win" 0 0 >/dev/null 2>&1 || true
  if [ -n "$wm" ]; then
    wait_for_managed
  else
    wait_for "$wait_seconds" moved_to_corner || fail "the window did not move to the corner"
  fi
}

# ---- VESKA2's window, its easy board's corner at (248, 204).

# The title bar is dark blue while no dialog is open, grey while one is.
veska_shown() { want 380 122 '#000082' "$1"; }
# The settings or new-record dialog's title bar (they share the place),
# the best times' title bar.
dialog_shown() { want 300 185 '#000082' "$1"; }
best_times_shown() { want 210 185 '#000082' "$1"; }
# The level's radio button (0 easy ... 3 custom) filled.
level_chosen() { want 264 $((214 + 15 * $1)) '#000000' "$2"; }
# The dotted frame round the rows (1), columns (2) or mines (3) field.
field_focused() {
  local left=(0 261 321 378)
  want "${left[$1]}" 289 '#616161' "$2"
}
# click_taken C R: a click on cell (C, R) of the board has been taken
# whole: the cell has lost its covered look (or a dialog hides it), and
# the face has lost the surprise it shows while the button is held.
click_taken() {
  pixels_are 324 168 '#C2C2C2' || return 1
  pixels_are $((250 + 16 * $1)) $((206 + 16 * $2)) '!#FFFFFF' || pixels_are 380 122 '!#000082'
}
# shows_picture W H: the 640x480 picture fills a window of W x H at 4:3,
# centred: its corners (the green desktop) inside, black bars beside it.
shows_picture() {
  local h=$(($2 < $1 * 3 / 4 ? $2 : $1 * 3 / 4)) w x y
  w=$((h * 4 / 3)) x=$((($1 - w) / 2)) y=$((($2 - h) / 2))
  size_is "$1x$2" || return 1
  pixels_are $((x + 3)) $((y + 3)) '#008200' $((x + w - 4)) $((y + h - 4)) '#008200' || return 1
  if ((x > 0)); then pixels_are $((x - 1)) $((y + 3)) '#000000' $((x + w)) $((y + h - 4)) '#000000' || return 1; fi
  if ((y > 0)); then pixels_are $((x + 3)) $((y - 1)) '#000000' $((x + w - 4)) $((y + h)) '#000000' || return 1; fi
}
