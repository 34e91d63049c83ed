#!/usr/bin/env bash
# The runners and the window on the command line, as a program driving them
# or a user would meet them.
# Arguments: veska2-headless tirmol-headless VESKA2.
set -uo pipefail
veska=$1 tirmol=$2 window=$3
replay=$(cd "$(dirname "$0")" && pwd)/rawvf/easy-win.rep
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() {
  echo "$*"
  exit 1
}

# Driven line by line through a pipe: each answer comes before the next line
# is written, while the input is still open.
for runner in "$veska" "$tirmol"; do
  coproc RUN { exec "$runner" 2>&1; }
  pids+=("$RUN_PID")
  printf 'wait 10\necho ready\n' >&"${RUN[1]}"
  IFS= read -r -t 10 answer <&"${RUN[0]}" || fail "$runner: no answer on the pipe within 10 s"
  [ "$answer" = ready ] || fail "$runner: answered '$answer'"
  printf 'wait 10\ntime\n' >&"${RUN[1]}"
  IFS= read -r -t 10 answer <&"${RUN[0]}" || fail "$runner: no second answer within 10 s"
  [[ "$answer" =~ ^4319[0-9.]+$ ]] || fail "$runner: time answered '$answer'"
  exec {RUN[1]}>&-
  wait "$RUN_PID" || fail "$runner: status $? after the input ended"
done

# What may not be a script, a replay or an export, each refused at once
# with status 2 and a message naming the fault: a folder, a named pipe with no
# writer, a --time in anything but decimal digits, --dir for TIRMOL.
mkdir "$work/folder"
mkfifo "$work/fifo"
printf 'echo hi\n' >"$work/script.txt"
cases=(
  "$veska|$work/folder|Is a directory"
  "$veska|$work/fifo|named pipe"
  "$tirmol|$work/fifo|named pipe"
  "$veska|--rawvf $work/fifo $replay|named pipe"
  "$veska|--rawvf $work/folder $replay|Is a directory"
  "$veska|--time 12:00:0x3b $work/script.txt|bad --time"
  "$veska|--time 12:00:1e1 $work/script.txt|bad --time"
  "$tirmol|--dir $work $work/script.txt|unknown or incomplete argument '--dir'"
  "$window|--replay $work/folder|Is a directory"
  "$window|--replay $work/fifo|named pipe"
)
for c in "${cases[@]}"; do
  IFS='|' read -r bin args want <<<"$c"
  # shellcheck disable=SC2086 # the arguments are words
  out=$(timeout 10 "$bin" $args 2>&1 </dev/null)
  status=$?
  [ "$status" = 2 ] || fail "$(basename "$bin") $args: status $status, want 2: $out"
  case "$out" in *"$want"*) ;; *) fail "$(basename "$bin") $args: '$out' does not say '$want'" ;; esac
done
# Answers that cannot be written are said, never passed over: standard
# output a full disk, or a pipe whose reader is gone; status 1.
exec {gone}> >(true)
reader=$!
for _ in $(seq 200); do kill -0 "$reader" 2>/dev/null || break; sleep 0.05; done
for runner in "$veska" "$tirmol"; do
  for output in full gone; do
    status=0
    if [ "$output" = full ]; then
      timeout 10 "$runner" "$work/script.txt" >/dev/full 2>"$work/err" || status=$?
      want="No space left on device"
    else
      timeout 10 "$runner" "$work/script.txt" >&"$gone" 2>"$work/err" || status=$?
      want="Broken pipe"
    fi
    [ "$status" = 1 ] || fail "$(basename "$runner") answering to a $output output: status $status, want 1: $(cat "$work/err")"
    grep -qF "cannot write the answers: $want" "$work/err" ||
      fail "$(basename "$runner") answering to a $output output: '$(cat "$work/err")'"
  done
done
exec {gone}>&-
echo "runner test passed"
