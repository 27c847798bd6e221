#!/usr/bin/env bash
# Lays out a demo sandbox under a new temporary folder and prints its path:
#   home/     HOME for the program and the stand-in Dropbox client; it holds the
#             presentation program's data folder where the program looks for it,
#             home/LumedraData (lists, infoscreens, media, documents, a Bible list and two
#             small Bibles), and the client's note of where the Dropbox folder is
#   data      a link to home/LumedraData
#   Dropbox/  a Dropbox folder with the team's shared folder and three members
#   usb/      a fake USB stick (given to the program through CARRIVANE_REMOVABLE_DRIVES)
#   program/  a copy of the program. Without a member name there is no Carrivane.INI: the
#             program starts as on a newcomer's PC and asks who they are. With a language
#             only, the INI holds just that language. With a member name, the INI makes
#             that member work on a home PC with the Dropbox as medium.
# Usage: make-sandbox.sh <build folder> [NL|UK|DE] [member name]
set -euo pipefail
build="${1:?usage: make-sandbox.sh <build folder> [NL|UK|DE] [member name]}"
taal="${2:-}"
member="${3:-}"
exe="$build/src/Carrivane"
[ -x "$exe" ] || { echo "make-sandbox: $exe not built" >&2; exit 1; }
reader="$(dirname "$exe")/CarrivaneBibleReader"
[ -x "$reader" ] || { echo "make-sandbox: $reader not built" >&2; exit 1; }
makebibles="$build/tests/tools/makebibles"
[ -x "$makebibles" ] || makebibles="$build/tests/makebibles"
[ -x "$makebibles" ] || { echo "make-sandbox: makebibles not built" >&2; exit 1; }

box="$(mktemp -d "${TMPDIR:-/tmp}/carrivane-demo.XXXXXX")"
data="$box/home/LumedraData"
dropbox="$box/Dropbox"

. "$(dirname "$0")/sandbox-content.sh"
sandbox_makebibles() { "$makebibles" "$1"; }
pc="$(hostname | cut -c1-15)"
sandbox_content "$data" "$dropbox" "$box/usb" "$pc" "$(id -un)"

# HOME, where the stand-in Dropbox client keeps its socket and its note of the folder.
mkdir -p "$box/home/.dropbox" "$box/home/.local/share"
printf '{"personal": {"path": "%s"}}\n' "$dropbox" > "$box/home/.dropbox/info.json"
ln -s home/LumedraData "$box/data"

# The program with its INI beside it.
mkdir -p "$box/program"
cp "$exe" "$box/program/Carrivane"
cp "$reader" "$box/program/CarrivaneBibleReader"
if [ -n "$member" ]; then
  printf '[Settings]\r\nID=%s\r\nLDPC=0\r\nDataDir=%s/\r\nDropboxfolder=%s/\r\npreferredMedia=1\r\nTaal=%s\r\nLDDataStructureLocation=%s/Lumidra databases etc/\r\n' \
    "$member" "$data" "$dropbox" "${taal:-UK}" "$dropbox" > "$box/program/Carrivane.INI"
elif [ -n "$taal" ]; then
  printf '[Settings]\r\nTaal=%s\r\n' "$taal" > "$box/program/Carrivane.INI"
fi

echo "$box"
