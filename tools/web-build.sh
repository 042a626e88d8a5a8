#!/usr/bin/env bash
# Makes the game as a web page: a folder of static files (index.html, its style and scripts,
# gallery.js, gallery.wasm, gallery.data with the pictures and sounds, the tune, icons, the
# manifest and the service worker, most named after their content) that any static server
# can serve, for example `python3 -m http.server --bind 127.0.0.1 -d build-web/site`.
#
# usage: tools/web-build.sh [FOLDER]    the page lands in FOLDER too (default: only in
#                                       build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
folder="${1:-}"
[ -n "$folder" ] && folder="$(realpath -m "$folder")"

tools/setup.sh page

# Debian's emscripten runs its JavaScript tools on whatever node comes first on PATH; they
# need Debian's node modules, which a node from elsewhere does not look in.
export NODE_PATH=/usr/share/nodejs
# Its libraries come prebuilt in its own frozen cache: a cache elsewhere would be empty and
# could not be filled.
unset EM_CACHE

build="${WEB_BUILD_DIR:-$source_dir/build-web}"
emcmake cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2

if [ -n "$folder" ]; then
  mkdir -p "$folder"
  cp "$build"/site/* "$folder"/
fi
echo "The page is in ${folder:-$build/site}: serve that folder and open index.html."
