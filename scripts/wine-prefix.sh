# Sourced: a Wine of its own in the folder $1 (made on first use), quiet and reporting
# Windows 10, as Qt 6 expects; HOME is the folder's home/, where Wine keeps the user's
# files and the recycle bin.
wine_prefix() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export HOME="$1/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  mkdir -p "$HOME" "$XDG_DATA_HOME"
  if [ ! -f "$WINEPREFIX/carrivane.ready" ]; then
    rm -rf "$WINEPREFIX"
    DISPLAY="" wineboot -i > /dev/null 2>&1
    DISPLAY="" wine winecfg -v win10 > /dev/null 2>&1
    DISPLAY="" wineserver -w
    touch "$WINEPREFIX/carrivane.ready"
  fi
}

# The Windows form of a Linux path, through Wine's drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Maps the folder $2 to the drive letter $1 (as "e:") as a removable drive, the type Wine
# calls "floppy". Wine reads drive types when its server starts, so a running one is stopped.
wine_removable_drive() {
  mkdir -p "$2"
  ln -sfn "$2" "$WINEPREFIX/dosdevices/$1"
  wine reg add 'HKLM\Software\Wine\Drives' /v "$1" /d floppy /f > /dev/null 2>&1
  wineserver -k 2> /dev/null || true
}
