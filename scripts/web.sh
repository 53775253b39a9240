#!/usr/bin/env bash
# The game as a web page.
#   scripts/web.sh          installs what it needs, builds the libraries once, then the page into build/web/site/
#   scripts/web.sh serve    builds, then serves build/web/site/ on localhost and prints the address
#   scripts/web.sh deps     only the Debian packages, the libraries and the test tools
#
# The libraries (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType, SQLite) come from Debian's source
# packages, fetched with apt-get source under a private apt configuration (the system's sources stay
# as they are) and built with emcmake into build/web-deps/, which later builds reuse.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
prefix="$deps/prefix"
jobs="${JOBS:-3}"
port="${PORT:-8765}"

log() { printf 'web.sh: %s\n' "$*" >&2; }

install_packages() {
  local packages=(emscripten nodejs npm python3 python3-fonttools python3-brotli vorbis-tools dpkg-dev
                  chromium fonts-noto-cjk cmake ninja-build xz-utils)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # A node from elsewhere (without Debian's npm) is fine too.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    missing=("${missing[@]/nodejs/}")
    missing=("${missing[@]/npm/}")
  fi
  local wanted=()
  for p in "${missing[@]}"; do [ -n "$p" ] && wanted+=("$p"); done
  [ ${#wanted[@]} -eq 0 ] && return 0
  log "installing ${wanted[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { log "need root (or sudo) to install: ${wanted[*]}"; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${wanted[@]}"
}

# apt-get source through our own configuration: one deb-src line, lists and cache under build/.
fetch_sources() {
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src http://deb.debian.org/debian $suite main" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root"
              -o "Acquire::Languages=none")
  mkdir -p "$apt/none"
  local need=()
  for pkg in libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3; do
    compgen -G "$deps/src/$pkg-[0-9]*/" >/dev/null || need+=("$pkg")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  log "fetching the source packages ${need[*]}"
  apt-get "${opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${opts[@]}" source --download-only -qq "${need[@]}")
  # Unpacked by hand: dpkg-source would want the packagers' keys and tools for nothing we use.
  for pkg in "${need[@]}"; do
    local dsc
    dsc="$(ls "$deps/src/${pkg}_"*.dsc | head -n1)"
    (cd "$deps/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
}

srcdir() { compgen -G "$deps/src/$1-[0-9]*/" | head -n1; }

cmake_lib() {  # name, source folder, cmake options...
  local name="$1" src="$2"
  shift 2
  [ -f "$deps/built/$name" ] && return 0
  log "building $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -n 30 "$deps/build/$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 || { tail -n 30 "$deps/build/$name.log"; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1
  mkdir -p "$deps/built" && touch "$deps/built/$name"
}

build_libraries() {
  fetch_sources
  mkdir -p "$deps/build" "$prefix/include" "$prefix/lib"
  if [ ! -f "$deps/built/sqlite3" ]; then
    log "building sqlite3"
    local s
    s="$(srcdir sqlite3)"
    # The amalgamation is made by the source tree's own generator (it needs tclsh); Debian ships it
    # ready in some versions, so look first.
    local amalg
    amalg="$(find "$s" -name sqlite3.c -size +1M | head -n1 || true)"
    if [ -z "$amalg" ]; then
      mkdir -p "$deps/build/sqlite3"
      (cd "$deps/build/sqlite3" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
      amalg="$deps/build/sqlite3/sqlite3.c"
    fi
    local dir
    dir="$(dirname "$amalg")"
    # No threads; exclusive locking, so the write-ahead log keeps its index in memory rather than
    # in a shared-memory file (the node runs store settings.db on the real disk).
    emcc -O2 -c "$amalg" -o "$deps/build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_MEMSTATUS=0
    emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3.o"
    cp "$dir/sqlite3.h" "$prefix/include/"
    mkdir -p "$deps/built" && touch "$deps/built/sqlite3"
  fi
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"
  cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# The npm packages of the page's tests (playwright-core drives the system's chromium).
install_test_tools() {
  [ -d "$root/web/tests/node_modules/playwright-core" ] && return 0
  log "installing the page tests' npm packages"
  (cd "$root/web/tests" && npm ci --no-audit --no-fund --silent)
}

build_site() {
  cmake --preset web >"$deps/configure.log" 2>&1 || { tail -n 30 "$deps/configure.log"; exit 1; }
  cmake --build --preset web -j "$jobs"
  log "the page is in build/web/site/"
}

serve() {
  log "serving build/web/site/ at http://localhost:$port/ (Ctrl-C stops)"
  echo "http://localhost:$port/"
  cd "$root/build/web/site" && exec python3 -m http.server "$port" --bind 127.0.0.1
}

case "${1:-build}" in
  deps) install_packages; build_libraries; install_test_tools ;;
  build) install_packages; build_libraries; install_test_tools; build_site ;;
  serve) install_packages; build_libraries; build_site; serve ;;
  *) log "unknown command $1"; exit 2 ;;
esac
