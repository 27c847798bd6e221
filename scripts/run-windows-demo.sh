#!/usr/bin/env bash
# Starts the Windows program (scripts/build-windows.sh) under Wine with Xvfb, in a Wine of its
# own on a demo sandbox laid out as on a team member's Windows PC:
#   C:\Program Files\Carrivane\   the deployed program (its INI and log land beside it)
#   C:\LumedraData\               the presentation program's data folder, with two Bibles
#   C:\users\<user>\Dropbox\      the team's Dropbox folder with three members, known to the
#                                 program through %LOCALAPPDATA%\Dropbox\info.json
#   E:\                           a removable drive (Wine's drive type "floppy") with a set
#   Dropbox.exe                   the stand-in client answering the status pipe "Up to Date"
# It takes a screenshot of the first start (no INI: the settings dialog asks who you are) and
# one of the main window of the member Anna on a home PC, prints what landed where, and stops.
# Environment: WINDOWS_BUILD_DIR (default ./build-windows), SCREENSHOTS (folder for
# first-start.png and main-window.png; default the sandbox), CARRIVANE_DEMO_NO_BUILD=1 (use
# the build as it is), DEMO_WAIT (seconds before each screenshot, default 20).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$here/build-windows}"

if [ -z "${CARRIVANE_DEMO_NO_BUILD:-}" ]; then
  bash "$here/scripts/install-deps.sh"
  WINDOWS_BUILD_DIR="$build" bash "$here/scripts/build-windows.sh" all makebibles dropbox
fi
deploy="$build/deploy/Carrivane"
tools=("$build/tests/tools/makebibles.exe" "$build/tests/tools/Dropbox.exe")
for f in "$deploy/Carrivane.exe" "${tools[@]}"; do
  [ -f "$f" ] || { echo "run-windows-demo: $f not built" >&2; exit 1; }
done

box="$(mktemp -d "${TMPDIR:-/tmp}/carrivane-windemo.XXXXXX")"
shots="${SCREENSHOTS:-$box}"
mkdir -p "$shots"
. "$here/scripts/wine-prefix.sh"
echo "Sandbox: $box (a new Wine takes a while)"
wine_prefix "$box"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
c="$WINEPREFIX/drive_c"
user="$(id -un)"
profile="$c/users/$user"
program="$c/Program Files/Carrivane"
stick="$box/stick"

xvfb=""
cleanup() {
  wineserver -k 2> /dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT

# The removable drive: a folder mapped to E: with the drive type Windows calls removable.
wine_removable_drive e: "$stick"

# The program, and the helpers with the runtime they load.
mkdir -p "$program" "$box/tools"
cp -r "$deploy/." "$program/"
cp "${tools[@]}" "$deploy"/*.dll "$box/tools/"
export WINEPATH="$(windows_path "$box/tools")"

. "$here/scripts/sandbox-content.sh"
sandbox_makebibles() { wine "$box/tools/makebibles.exe" 'C:\LumedraData' > /dev/null; }
pc="$(wine cmd /c 'echo %COMPUTERNAME%' 2> /dev/null | tr -d '\r')"
sandbox_content "$c/LumedraData" "$profile/Dropbox" "$stick" "$pc" "$user"
mkdir -p "$profile/AppData/Local/Dropbox"
printf '{"personal": {"path": "C:\\\\users\\\\%s\\\\Dropbox"}}\r\n' "$user" > "$profile/AppData/Local/Dropbox/info.json"

wine "$box/tools/Dropbox.exe" > "$box/dropbox.out" 2>&1 &

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp > "$box/xvfb.out" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

# Wine 8 under Xvfb leaves a window opened over another one black until it is moved to a new
# place (alone on the desktop the same window is drawn at once): each shown window of the
# program but the main window (the largest) is moved to the right before the picture is taken.
show_windows() {
  xwininfo -root -tree | awk '/\("carrivane.exe"/ && $2 ~ /^"/ {print $1}' | while read -r id; do
    info="$(xwininfo -id "$id")"
    grep -q 'Map State: IsViewable' <<< "$info" || continue
    echo "$(awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w * h}' <<< "$info") $id"
  done | sort -rn | tail -n +2 | while read -r _ id; do
    info="$(xwininfo -id "$id")"
    x="$(awk '/Relative upper-left X/ {print $4}' <<< "$info")"
    y="$(awk '/Relative upper-left Y/ {print $4}' <<< "$info")"
    xdotool windowmove "$id" $((x + 300)) "$y"
  done
  sleep 2
}
windows_shown() {
  xwininfo -root -tree | awk -F'"' '/\("carrivane.exe"/ && NF > 3 && $2 != "Default IME" {print $2}' | sort -u | paste -sd, -
}

# One run of the program in Wine's own desktop window, which draws the Windows frames.
shoot() { # screenshot file
  (cd "$program" && wine explorer /desktop=Carrivane,1400x800 'C:\Program Files\Carrivane\Carrivane.exe') \
    > "$box/carrivane.out" 2>&1 &
  sleep "${DEMO_WAIT:-20}"
  # Without ScreenMonkey installed the start asks to install it, on every PC; a member without
  # it answers Cancel.
  question="$(xdotool search --name '^Update ScreenMonkey$' | head -n 1 || true)"
  if [ -n "$question" ]; then
    echo "Asked: Update ScreenMonkey (answered Cancel)"
    xdotool windowfocus "$question" key Escape
    sleep 8
  fi
  echo "Windows: $(windows_shown)"
  show_windows
  xwd -root -silent | convert xwd:- -trim +repage "$1"
  wine taskkill /im Carrivane.exe > /dev/null 2>&1 || true
  sleep 3
  wine taskkill /f /im Carrivane.exe > /dev/null 2>&1 || true
  wine taskkill /f /im explorer.exe > /dev/null 2>&1 || true
  sleep 1
  echo "Screenshot: $1"
}

# A newcomer's PC: no INI yet.
shoot "$shots/first-start.png"

# The member Anna on her home PC, with the Dropbox as medium.
printf '[Settings]\r\nID=Anna\r\nLDPC=0\r\nDataDir=C:\\LumedraData\\\r\nDropboxfolder=C:\\users\\%s\\Dropbox\\\r\npreferredMedia=1\r\nTaal=UK\r\nLDDataStructureLocation=C:\\users\\%s\\Dropbox\\Lumidra databases etc\\\r\n' \
  "$user" "$user" > "$program/Carrivane.INI"
shoot "$shots/main-window.png"

echo "INI: C:\\Program Files\\Carrivane\\Carrivane.INI ($(wc -l < "$program/Carrivane.INI") lines)"
echo "Log: C:\\Program Files\\Carrivane\\Carrivane.Log"
sed 's/^/  /' "$program/Carrivane.Log" 2> /dev/null | tail -n 15 || true
