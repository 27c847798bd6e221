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

xml() { # file root-children...
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  { printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<Lumidra>\r\n'
    for child in "$@"; do printf '  %s\r\n' "$child"; done
    printf '</Lumidra>\r\n'; } > "$file"
}
bytes() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/urandom > "$1"; }

# Names dated like the team's own: the coming Sunday and Christmas.
sunday="$(date -d 'next sunday' +%F)"
christmas="$(date +%Y)-12-25"

# The data folder.
mkdir -p "$data"/{Admin/WorshipLists,Admin/Database,Admin/Templates/WorshipListsTemplates,Admin/Settings} \
         "$data"/{InfoScreens,Powerpoint,Media,Documents,Info,Images/InfoscreenImages,HolyBibles,utils}
bytes "$data/Admin/Database/LumedraDb.mdb" 4096
xml "$data/Admin/WorshipLists/$sunday 09.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
xml "$data/Admin/WorshipLists/$christmas 10.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
xml "$data/Admin/WorshipLists/Kerstnachtdienst.ldw" '<ListItem><ListHeader/></ListItem>'
xml "$data/InfoScreens/Welkom.ldi" '<Item><Title1>Welkom</Title1></Item>'
xml "$data/InfoScreens/Collecte.ldi" '<Item><Title1>Collecte</Title1></Item>'
xml "$data/InfoScreens/1 Bible Lucas 2.ldi" '<Item><Title1>Lucas 2</Title1></Item>'
bytes "$data/Powerpoint/Kinderlied.pptx" 20000
bytes "$data/Powerpoint/Mededelingen.ppt" 12000
bytes "$data/Media/Aankondiging.mp4" 50000
bytes "$data/Media/Kerststal.jpg" 8000
bytes "$data/Media/Intro.mp3" 6000
bytes "$data/Images/InfoscreenImages/Sterren.jpg" 8000
printf 'Rooster december\r\n' > "$data/Info/Rooster.txt"
bytes "$data/Info/Liturgie kerst.pdf" 9000
xml "$data/Documents/Ere zij God.xml" '<Song><Title>Ere zij God</Title></Song>'
xml "$data/Documents/Stille nacht.xml" '<Song><Title>Stille nacht</Title></Song>'
# Admin/Database/LdBiblesList.mdb listing HolyBibles/NBV.mdb and HolyBibles/Luther.mdb.
"$makebibles" "$data"

# The Dropbox folder with the team's shared folder, three members and the data structure.
shared="$dropbox/Carrivane"
mkdir -p "$shared/Anna/Carrivane/backup" "$shared/Ben/Carrivane" "$shared/Clara/Carrivane" "$shared/LumidraPC" \
         "$dropbox/Lumidra databases etc/Admin/Templates"
printf '[Settings]\r\nDefaultLDSettingsToBeSynchronised=DefaultLumidraSettingsToBeSynchronised.xml\r\nDefaultTemplate=Default.ldt\r\nDefaultInfoscreenSongList=\r\nDefaultInfoscreenReading=\r\nDefaultWorshipFile=\r\nSMCurrentversion=\r\nSMLink=\r\n' \
  > "$shared/CarrivaneDefaults.ini"
xml "$shared/Anna/Carrivane/$sunday 09.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
xml "$shared/Anna/Carrivane/Welkom.ldi" '<Item><Title1>Welkom</Title1></Item>'
cp "$shared/Anna/Carrivane/"*.ld? "$shared/Anna/Carrivane/backup/"
xml "$shared/Ben/Carrivane/Welkom Ben.ldi" '<Item><Title1>Welkom</Title1></Item>'
xml "$shared/Ben/Carrivane/$sunday 17.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
printf '[Settings]\r\nDataDir=C:\\LumedraData\\\r\n' > "$shared/Ben/Carrivane/Carrivane.INI"

# The presentation settings the administrator shares, and this PC's own settings file (named
# after the computer and the user, as the program looks for it) that they are merged into.
ldsettings() { # file groups...
  mkdir -p "$(dirname "$1")"
  local file=$1; shift
  { printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<LumedraSettings>\r\n'
    for group in "$@"; do printf '  %s\r\n' "$group"; done
    printf '</LumedraSettings>\r\n'; } > "$file"
}
ldsettings "$shared/DefaultLumidraSettingsToBeSynchronised.xml" '<Options><EditMainFontSize>24</EditMainFontSize></Options>'
pc="$(hostname | cut -c1-15)"
ldsettings "$data/Admin/Settings/${pc:-(Unknown)}-$(id -un).xml" '<Config><User>Church</User></Config>' \
  '<Options><EditMainFontSize>12</EditMainFontSize></Options>'

# The fake USB stick, holding one stored set.
mkdir -p "$box/usb/Carrivane/backup"
xml "$box/usb/Carrivane/$sunday 09.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
cp "$box/usb/Carrivane/$sunday 09.00 uur.ldw" "$box/usb/Carrivane/backup/"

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
