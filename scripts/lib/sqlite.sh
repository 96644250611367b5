# SQLite's amalgamation (sqlite3.c, sqlite3.h) for the Windows build, made from Debian's source
# package of the version libsqlite3-dev has natively: fetched with apt-get source from Debian's
# archive only, each file checked against cmake/sqlite3.sha256, unpacked with Debian's patches
# and generated with SQLite's own tools (tclsh), into build/third_party/sqlite3/ (outside git).
# Sourced by scripts/setup. Without the archive it says so and returns 0: the Windows build then
# leaves the text index out.

sqlite_amalgamation() {
    local root="$1"
    local out="$root/build/third_party/sqlite3"
    local sums="$root/cmake/sqlite3.sha256"
    [ -s "$out/sqlite3.c" ] && [ -s "$out/sqlite3.h" ] && [ "$(cat "$out/.sha256" 2>/dev/null)" = "$(sha256sum < "$sums")" ] && return 0
    local dsc version
    dsc=$(awk '/\.dsc$/ {print $2}' "$sums")
    version=${dsc#sqlite3_}
    version=${version%.dsc}
    local work="$root/build/third_party/sqlite3-src"
    rm -rf "$work" && mkdir -p "$work"
    local SUDO=
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    # Debian's source archive, next to the binary one the machine already uses.
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
            $SUDO tee /etc/apt/sources.list.d/kevra-debian-src.sources >/dev/null
        $SUDO apt-get update -qq || true
    fi
    if ! (cd "$work" && apt-get source --download-only -qq "sqlite3=$version" >/dev/null 2>&1); then
        echo "setup: Debian's source of sqlite3 $version cannot be fetched: the Windows build has no text index" >&2
        return 0
    fi
    if ! (cd "$work" && sha256sum --quiet -c "$sums"); then
        echo "setup: sqlite3 $version from the archive does not match cmake/sqlite3.sha256: not used" >&2
        rm -rf "$work"
        return 0
    fi
    (
        cd "$work" &&
        dpkg-source --no-check -x "$dsc" tree >/dev/null &&
        cd tree && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null
    ) || { echo "setup: SQLite's amalgamation could not be made: the Windows build has no text index" >&2; return 0; }
    mkdir -p "$out"
    cp "$work/tree/sqlite3.c" "$work/tree/sqlite3.h" "$out/"
    sha256sum < "$sums" > "$out/.sha256"
    rm -rf "$work"
}
