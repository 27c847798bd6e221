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
for f in "$deploy/Carrivane.exe" "$build/tests/tools/makebibles.exe" "$build/tests/tools/Dropbox.exe"; do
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
mkdir -p "$stick"
ln -sfn "$stick" "$WINEPREFIX/dosdevices/e:"
wine reg add 'HKLM\Software\Wine\Drives' /v 'e:' /d floppy /f > /dev/null 2>&1
wineserver -k # Wine reads the drive types when it starts

# The program, and the helpers with the runtime they load.
mkdir -p "$program" "$box/tools"
cp -r "$deploy/." "$program/"
cp "$build/tests/tools/makebibles.exe" "$build/tests/tools/Dropbox.exe" "$deploy"/*.dll "$box/tools/"
export WINEPATH="$(windows_path "$box/tools")"

. "$here/scripts/sandbox-content.sh"
sandbox_makebibles() { wine "$box/tools/makebibles.exe" 'C:\LumedraData' > /dev/null; }
pc="$(wine cmd /c 'echo %COMPUTERNAME%' 2> /dev/null | tr -d '\r')"
sandbox_content "$c/LumedraData" "$profile/Dropbox" "$stick" "$pc" "$user"
mkdir -p "$profile/AppData/Local/Dropbox"
printf '{"personal": {"path": "C:\\\\users\\\\%s\\\\Dropbox"}}\r\n' "$user" > "$profile/AppData/Local/Dropbox/info.json"

wine "$box/tools/Dropbox.exe" > "$box/dropbox.out" 2>&1 &

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x800x24 -nolisten tcp > "$box/xvfb.out" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

# One run of the program in Wine's own desktop window, which draws the Windows frames.
shoot() { # screenshot file
  (cd "$program" && wine explorer /desktop=Carrivane,1000x780 'C:\Program Files\Carrivane\Carrivane.exe') \
    > "$box/carrivane.out" 2>&1 &
  sleep "${DEMO_WAIT:-20}"
  xwd -root -silent | convert xwd:- "$1"
  # A capture of the root leaves the windows over the main window black here; every shown
  # window is laid over it again, bottom first.
  xwininfo -root -tree | awk '$1 ~ /^0x/ {print $1}' | tac | while read -r id; do
    info="$(xwininfo -id "$id")"
    grep -q 'Map State: IsViewable' <<< "$info" || continue
    x="$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")"
    y="$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")"
    w="$(awk '/Width:/ {print $2}' <<< "$info")"
    [ "$w" -gt 10 ] || continue
    xwd -id "$id" -silent | convert xwd:- "$box/window.png" &&
      convert "$1" "$box/window.png" -geometry "+$x+$y" -composite "$1"
  done
  convert "$1" -trim +repage "$1"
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
