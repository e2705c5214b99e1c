#!/usr/bin/env bash
# Starts the real client in a virtual display and checks that it runs without an error line.
set -uo pipefail
client=$1
data=$(mktemp -d)
log=$(mktemp)
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$data" "$log" "$display_file"' EXIT
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "no virtual display" >&2; exit 1; }

# The display and sound libraries that SDL loads keep memory to the end, with stacks that cannot be
# followed; our own leaks are caught by the tests that build and destroy the whole client.
DISPLAY=":$(cat "$display_file")" ASAN_OPTIONS=detect_leaks=0 \
  timeout -s INT 4 "$client" --data-dir "$data" 2>"$log"
status=$?
cat "$log"
# 124: still running when the time was up, which is what a healthy client does.
if [ "$status" -ne 124 ] && [ "$status" -ne 0 ]; then
  echo "the client ended with status $status" >&2
  exit 1
fi
if grep -qE "^error: |Sanitizer" "$log"; then
  echo "the client wrote an error line" >&2
  exit 1
fi
# Every line is kept in the data folder; the terminal shows only warnings and errors.
if ! grep -q "drawing with the .* renderer" "$data/zerov.log"; then
  echo "the client's log in its data folder does not name the renderer" >&2
  exit 1
fi
if grep -q "drawing with the" "$log"; then
  echo "the client wrote a trace line to the terminal" >&2
  exit 1
fi
echo "the client ran"
