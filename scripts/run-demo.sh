#!/usr/bin/env bash
# Builds Carrivane and starts it in a demo sandbox (see make-sandbox.sh) beside a stand-in
# Dropbox client. Your own files are not touched. It starts as on a newcomer's PC: there is
# no settings file, so the settings dialog asks who you are (the team's members Anna, Ben
# and Clara are listed) and what kind of PC this is; after Close the main window is yours.
# Without a display it runs under Xvfb, saves a screenshot, prints where it is and stops.
# Environment: BUILD_DIR (default ./build), TAAL (NL, UK or DE; default: none, which the
# program takes as UK), DEMO_MEMBER (a member name, e.g. Anna: start as that member on a
# home PC, with the main window straight away), SCREENSHOT (where to save it without a
# display), CARRIVANE_DEMO_NO_BUILD=1 (use the build as it is).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

if [ -z "${CARRIVANE_DEMO_NO_BUILD:-}" ]; then
  bash "$here/scripts/install-deps.sh"
  BUILD_DIR="$build" bash "$here/scripts/build.sh"
fi

box="$(bash "$here/scripts/make-sandbox.sh" "$build" "${TAAL:-}" "${DEMO_MEMBER:-}")"
echo "Sandbox: $box"

export HOME="$box/home"
export CARRIVANE_REMOVABLE_DRIVES="$box/usb"
export XDG_DATA_HOME="$HOME/.local/share"
export LC_ALL=C.UTF-8

# The stand-in client runs as a process named "dropbox", as the real Linux client does.
client_exe="$build/tests/tools/dropbox"
[ -x "$client_exe" ] || client_exe="$build/tests/dropbox"
"$client_exe" --socket "$HOME/.dropbox/command_socket" > "$box/dropbox.out" 2>&1 &
client=$!
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$client" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -S "$HOME/.dropbox/command_socket" ] && break; sleep 0.1; done

if [ -n "${DISPLAY:-}" ]; then
  (cd "$box/program" && ./Carrivane)
  exit 0
fi

shot="${SCREENSHOT:-$box/carrivane.png}"
display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1024x800x24 -nolisten tcp > "$box/xvfb.out" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

(cd "$box/program" && exec ./Carrivane) > "$box/carrivane.out" 2>&1 &
app=$!
sleep "${DEMO_WAIT:-6}"
xwd -root -silent | convert xwd:- "$shot"
# A capture of the root leaves a dialog over the main window black here; every shown
# window is laid over it again, bottom first.
xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}' | tac | while read -r id; do
  info="$(xwininfo -id "$id")"
  grep -q 'Map State: IsViewable' <<< "$info" || continue
  x="$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")"
  y="$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")"
  w="$(awk '/Width:/ {print $2}' <<< "$info")"
  [ "$w" -gt 10 ] || continue
  xwd -id "$id" -silent | convert xwd:- "$box/window.png" &&
    convert "$shot" "$box/window.png" -geometry "+$x+$y" -composite "$shot"
done
kill -TERM "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""
echo "Screenshot: $shot"
echo "Log: $box/program/Carrivane.Log"
