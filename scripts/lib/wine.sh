# Sourced by the scripts: a private Wine prefix in the build tree, booted once, served by one
# persistent wineserver whose input and output are detached, stopped again when the script exits.
# Font replacements map the faces that exchange files name to Debian's IPA fonts, and the window
# font links to a Japanese face as on a Japanese Windows. Marlett, the font of the caption buttons,
# is registered from Debian's fonts-wine by its path: Debian's Wine 8 looks for its own fonts in
# "<data dir>/../fonts", not in /usr/share/wine/fonts where that package puts them, and without
# Marlett the buttons show "0 1 r". Windows are not left to a window manager (there is none on
# Xvfb): Wine then draws their frames and captions itself, and does not wait two seconds at every
# hidden or destroyed window for a manager that never answers.

KEVRA_ROOT=${KEVRA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export WINEPREFIX=${KEVRA_WINEPREFIX:-$KEVRA_ROOT/build/win64/wineprefix}
export KEVRA_WINEPREFIX=$WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# A Japanese Windows: unknown faces fall back to a Japanese font, the ANSI code page is 932.
unset LC_ALL
export LANG=ja_JP.UTF-8

# UTF-16LE hex bytes of a REG_MULTI_SZ holding one string, for a .reg file.
_wine_multi_sz_hex() {
    printf '%s\0\0' "$1" | iconv -f utf-8 -t utf-16le | od -An -v -tx1 | tr -s ' \n' ',,' |
        sed 's/^,//; s/,$//'
}

_wine_registry_file() {
    local link
    link=$(_wine_multi_sz_hex "ipag.ttf,IPAGothic")
    cat <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"ＭＳ ゴシック"="IPAGothic"
"ＭＳ 明朝"="IPAMincho"
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ Ｐ明朝"="IPAPMincho"
"ＭＳ ＵＩ ゴシック"="IPAPGothic"
"MS Gothic"="IPAGothic"
"MS Mincho"="IPAMincho"
"MS PGothic"="IPAPGothic"
"MS PMincho"="IPAPMincho"
"MS UI Gothic"="IPAPGothic"
"ＭＳゴシック"="IPAGothic"
"ＭＳ明朝"="IPAMincho"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
"Marlett (TrueType)"="Z:\\\\usr\\\\share\\\\wine\\\\fonts\\\\marlett.ttf"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$link
"MS Shell Dlg"=hex(7):$link
"MS Shell Dlg 2"=hex(7):$link
"Microsoft Sans Serif"=hex(7):$link

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
}

# Wine 8 creates no window at all without an X display ("no driver could be loaded"), and the
# desktop takes its display when the prefix boots. So without a display wine_up starts a private
# Xvfb first (stopped again by wine_down); the window tests and screenshots run on it.
_wine_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null 2>&1 || return 0
    local n
    for n in $(seq 100 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
        _WINE_XVFB_PID=$!
        local i
        for i in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$_WINE_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$_WINE_XVFB_PID" 2>/dev/null; then
            export DISPLAY=":$n"
            return 0
        fi
    done
}

wine_up() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    _wine_display
    # The marker carries a hash of the registry settings, so a change to them is applied again.
    local stamp
    stamp=$(_wine_registry_file | md5sum | cut -c1-12)
    if [ ! -f "$WINEPREFIX/.kevra-ready-$stamp" ]; then
        echo "Preparing the Wine prefix $WINEPREFIX (once)..."
        wineserver -k >/dev/null 2>&1 || true
        wine wineboot -i </dev/null >/dev/null 2>&1 || true
        local reg="$WINEPREFIX/kevra.reg"
        _wine_registry_file | sed 's/$/\r/' | iconv -f utf-8 -t utf-16 >"$reg"
        wine regedit /S "$reg" </dev/null >/dev/null 2>&1
        wineserver -w  # the short-lived server writes the registry to disk as it ends
        rm -f "$WINEPREFIX"/.kevra-ready-*
        touch "$WINEPREFIX/.kevra-ready-$stamp"
    fi
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1 || true
    trap wine_down EXIT
}

wine_down() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${_WINE_XVFB_PID:-}" ]; then
        kill "$_WINE_XVFB_PID" 2>/dev/null || true
        unset _WINE_XVFB_PID DISPLAY
    fi
}
