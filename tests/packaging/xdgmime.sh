#!/usr/bin/env bash
# What xdg-utils says of pattern files once the package's MIME definitions
# are installed: the file types a double click in a file manager goes by.
# The definitions go, with the system's own, into a MIME database of a
# temporary data directory, as the package puts them beside the system's in
# /usr/share/mime; xdg-mime then asks, as a desktop without a known
# environment does, the `mimetype` tool of libfile-mimeinfo-perl, and as
# GNOME does, GIO.
#
#   xdgmime.sh MIME_XML
set -euo pipefail

mime_xml="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data/mime/packages" "$work/files"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime_xml" "$work/data/mime/packages/"
XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" update-mime-database "$work/data/mime"

cd "$work/files"
printf '#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > glider.rle
printf '#C A glider\nx = 3, y = 3\nbo$2bo$3o!\n' > comment.rle
printf 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > bare.rle
printf '#CXRLE Pos=-1,-1\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > golly.rle
printf '!Name: Glider\n.O.\n..O\nOOO\n' > glider.cells
printf '.O.\n..O\nOOO\n' > bare.cells
printf '#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n' > glider.lif
printf '#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n' > glider.life
printf '#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n' | gzip --no-name > glider.rle.gz
printf 'x = 3, y = 3\n' > notes.txt

failures=0
check() {
    local desktop="$1" file="$2" expected="$3" found
    found=$(env -u DESKTOP_SESSION -u GNOME_DESKTOP_SESSION_ID -u KDE_FULL_SESSION \
                XDG_CURRENT_DESKTOP="$desktop" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" \
                xdg-mime query filetype "$file" 2>/dev/null)
    if [ "$found" = "$expected" ]; then
        echo "PASS: ${desktop:-generic} $file: $found"
    else
        echo "FAIL: ${desktop:-generic} $file: $found, expected $expected"
        failures=$((failures + 1))
    fi
}

for desktop in "" GNOME; do
    for file in glider.rle comment.rle bare.rle golly.rle; do
        check "$desktop" "$file" application/x-life-rle
    done
    check "$desktop" glider.cells application/x-life-cells
    check "$desktop" bare.cells application/x-life-cells
    check "$desktop" glider.lif application/x-life-lif
    check "$desktop" glider.life application/x-life-lif
    check "$desktop" glider.rle.gz application/x-life-rle-gzip
    check "$desktop" notes.txt text/plain
done
[ "$failures" -eq 0 ]
