# Sourced by the sandbox scripts: the team's material, the same on Linux and on Windows.
# sandbox_content <data folder> <Dropbox folder> <stick> <computer name> <user name> lays out
# the presentation program's data folder (lists, infoscreens, media, documents, a Bible list
# and two small Bibles, through the caller's sandbox_makebibles <data folder>), the Dropbox
# folder with the team's shared folder and three members, and a stick with one stored set.

xml() { # file root-children...
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  { printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<Lumidra>\r\n'
    for child in "$@"; do printf '  %s\r\n' "$child"; done
    printf '</Lumidra>\r\n'; } > "$file"
}
bytes() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/urandom > "$1"; }

ldsettings() { # file groups...
  mkdir -p "$(dirname "$1")"
  local file=$1; shift
  { printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<LumedraSettings>\r\n'
    for group in "$@"; do printf '  %s\r\n' "$group"; done
    printf '</LumedraSettings>\r\n'; } > "$file"
}

sandbox_content() {
  local data=$1 dropbox=$2 usb=$3 pc=$4 user=$5 shared sunday christmas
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
  sandbox_makebibles "$data"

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
  ldsettings "$shared/DefaultLumidraSettingsToBeSynchronised.xml" '<Options><EditMainFontSize>24</EditMainFontSize></Options>'
  ldsettings "$data/Admin/Settings/${pc:-(Unknown)}-$user.xml" '<Config><User>Church</User></Config>' \
    '<Options><EditMainFontSize>12</EditMainFontSize></Options>'

  # The fake USB stick, holding one stored set.
  mkdir -p "$usb/Carrivane/backup"
  xml "$usb/Carrivane/$sunday 09.00 uur.ldw" '<ListItem><ListHeader/></ListItem>'
  cp "$usb/Carrivane/$sunday 09.00 uur.ldw" "$usb/Carrivane/backup/"
}
