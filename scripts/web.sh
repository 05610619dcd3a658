#!/usr/bin/env bash
# The browser build: `web.sh` builds the game into build-web/ (index.html and its files), `web.sh serve` serves it.
# The libraries (SDL2, SDL_mixer, Dear ImGui, FreeType with libpng and zlib, libwebp) come from Debian's source
# packages and are built once with emcc into a cache outside the repository (PULAU_WEB_CACHE, default
# $XDG_CACHE_HOME/pulau-web). They are compiled file by file against their own Emscripten configuration:
# no configure step, so a fresh machine builds them in a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${PULAU_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pulau-web}
JOBS=${WEB_JOBS:-$(nproc)}
OUT=$ROOT/build-web
PORT=${PORT:-8765}
DEPS_REV=3  # bump when a library's recipe below changes
DEPS=$CACHE/deps-$DEPS_REV
# Debian's emcc runs its own node, which needs Debian's JS modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}

say() { echo "[web] $*"; }
die() { echo "[web] error: $*" >&2; exit 1; }

if [ "${1:-}" = "serve" ]; then
  [ -f "$OUT/index.html" ] || die "build-web/index.html is missing: run bash scripts/web.sh first"
  say "serving build-web on http://127.0.0.1:$PORT/"
  exec node "$ROOT/web/serve.mjs" "$OUT" "$PORT"
fi

command -v emcc >/dev/null || die "emcc not found: run bash scripts/setup.sh"

# ---- sources: Debian's source packages through a private deb-src list ------------------------------------
# The list is made from the machine's own apt sources (each deb entry as deb-src) in a folder of ours, so
# the system's apt configuration stays as it is.
fetch_sources() {
  local apt=$CACHE/apt src=$CACHE/src
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$src"
  : > "$apt/sources.list.d/pulau-src.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt/sources.list.d/pulau-src.list"
  done
  : > "$apt/sources.list.d/pulau-src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep those that carry binary packages, as source entries.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ { sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' \
      "$f" >> "$apt/sources.list.d/pulau-src.sources"
  done
  [ -s "$apt/sources.list.d/pulau-src.list" ] || [ -s "$apt/sources.list.d/pulau-src.sources" ] ||
    die "no apt sources on this machine to derive source entries from"
  local opts=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources.list.d"
              -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  say "fetching the source index"
  apt-get "${opts[@]}" update >"$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; die "apt-get update of the source list failed"; }
  local suites
  suites=$(grep -hoE '^(Suites:.*|deb-src +[^ ]+ +[^ ]+)' "$apt"/sources.list.d/* | awk '{ print ($1 == "Suites:") ? $2 : $3 }' | sort -u)
  local p s ok
  for p in libsdl2 libsdl2-mixer imgui freetype libwebp libpng1.6 zlib; do
    if compgen -G "$src/$p-[0-9]*/" >/dev/null; then continue; fi
    say "fetching the source of $p"
    ok=0
    # A security pocket may list a version its mirror no longer holds: fall back to the release's own.
    for s in "" $suites; do
      if (cd "$src" && apt-get "${opts[@]}" source "$p${s:+/$s}" >"$apt/source-$p.log" 2>&1); then ok=1; break; fi
    done
    [ $ok = 1 ] || { cat "$apt/source-$p.log" >&2; die "cannot fetch the source package $p (does this machine reach its Debian mirror?)"; }
  done
}

srcdir() { local d; d=$(compgen -G "$CACHE/src/$1-[0-9]*/" | head -1); [ -n "$d" ] || die "no source of $1"; echo "${d%/}"; }

# Compiles files in parallel into one static library: build_lib NAME "FLAGS" FILE...
build_lib() {
  local name=$1 flags=$2; shift 2
  local obj=$DEPS/obj/$name
  rm -rf "$obj"; mkdir -p "$obj"
  say "building $name ($# files)"
  printf '%s\n' "$@" | FLAGS="$flags" OBJ="$obj" xargs -P "$JOBS" -I{} sh -c '
    f="{}"; o="$OBJ/$(echo "$f" | tr / _).o"
    case "$f" in *.cpp) c=em++ ;; *) c=emcc ;; esac
    $c $FLAGS -c "$f" -o "$o" 2>"$o.log" || { cat "$o.log" >&2; echo "failed: $f" >&2; exit 255; }'
  rm -f "$DEPS/lib/lib$name.a"
  emar rcs "$DEPS/lib/lib$name.a" "$obj"/*.o
}

OPT="-O2"

build_deps() {
  mkdir -p "$DEPS/include" "$DEPS/lib"
  local d

  # zlib and libpng: FreeType needs them for the colour emoji (PNG bitmaps in NotoColorEmoji).
  d=$(srcdir zlib)
  (cd "$d" && build_lib z "$OPT -DHAVE_UNISTD_H -DHAVE_STDARG_H -I." adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
    gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
  cp "$d"/zlib.h "$d"/zconf.h "$DEPS/include/"
  d=$(srcdir libpng1.6)
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  (cd "$d" && build_lib png "$OPT -I. -I$DEPS/include" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
  cp "$d"/png.h "$d"/pngconf.h "$d"/pnglibconf.h "$DEPS/include/"

  # FreeType with only the modules a TrueType and colour-bitmap font need.
  d=$(srcdir freetype)
  mkdir -p "$DEPS/ftconfig"
  cat > "$DEPS/ftconfig/pulau_ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  (cd "$d" && build_lib freetype "$OPT -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_USE_PNG -DFT_CONFIG_OPTION_SYSTEM_ZLIB \
      -DFT_CONFIG_MODULES_H=<pulau_ftmodule.h> -I$DEPS/ftconfig -Iinclude -I$DEPS/include" \
    src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c \
    src/base/ftglyph.c src/base/ftsynth.c src/base/ftmm.c src/autofit/autofit.c src/truetype/truetype.c src/sfnt/sfnt.c \
    src/smooth/smooth.c src/psnames/psnames.c src/gzip/ftgzip.c)
  rm -rf "$DEPS/include/freetype2"; mkdir -p "$DEPS/include/freetype2"
  cp -r "$d"/include/ft2build.h "$d"/include/freetype "$DEPS/include/freetype2/"

  # libwebp: the decoder only, without the SIMD variants (they compile to nothing for wasm).
  d=$(srcdir libwebp)
  (cd "$d" && build_lib webp "$OPT -I. -Isrc" src/dec/*.c src/utils/bit_reader_utils.c src/utils/color_cache_utils.c \
    src/utils/filters_utils.c src/utils/huffman_utils.c src/utils/quant_levels_dec_utils.c src/utils/random_utils.c \
    src/utils/rescaler_utils.c src/utils/thread_utils.c src/utils/utils.c src/dsp/alpha_processing.c src/dsp/cpu.c \
    src/dsp/dec.c src/dsp/dec_clip_tables.c src/dsp/filters.c src/dsp/lossless.c src/dsp/rescaler.c \
    src/dsp/upsampling.c src/dsp/yuv.c)
  rm -rf "$DEPS/include/webp"; mkdir -p "$DEPS/include/webp"
  cp "$d"/src/webp/decode.h "$d"/src/webp/types.h "$DEPS/include/webp/"

  # SDL2 with its Emscripten configuration header (SDL_config.h picks it): video, events, audio, joystick.
  d=$(srcdir libsdl2)
  local sdl_files=()
  local g
  for g in src/*.c src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo src/dynapi \
           src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/joystick src/joystick/emscripten \
           src/joystick/virtual src/libm src/loadso/dlopen src/locale src/locale/emscripten src/misc src/misc/emscripten \
           src/power src/power/emscripten src/render src/render/opengles2 src/render/software src/sensor \
           src/sensor/dummy src/stdlib src/thread src/thread/generic src/timer src/timer/unix src/video \
           src/video/emscripten src/video/yuv2rgb; do
    case $g in *.c) sdl_files+=($(cd "$d" && echo $g)) ;; *) sdl_files+=($(cd "$d" && echo $g/*.c)) ;; esac
  done
  (cd "$d" && build_lib SDL2 "$OPT -Iinclude -Isrc" "${sdl_files[@]}")
  rm -rf "$DEPS/include/SDL2"; mkdir -p "$DEPS/include/SDL2"
  cp "$d"/include/*.h "$DEPS/include/SDL2/"

  # SDL_mixer: WAV and AIFF built in, Ogg through stb_vorbis, MP3 and FLAC through dr_libs; nothing else.
  d=$(srcdir libsdl2-mixer)
  (cd "$d" && build_lib SDL2_mixer "$OPT -Iinclude -Isrc -Isrc/codecs -I$DEPS/include/SDL2 -DMUSIC_WAV -DMUSIC_OGG \
      -DOGG_USE_STB -DMUSIC_MP3_DRMP3 -DMUSIC_FLAC_DRFLAC" src/*.c src/codecs/*.c)
  cp "$d"/include/SDL_mixer.h "$DEPS/include/SDL2/"

  # Dear ImGui 1.86 with its SDL2 and OpenGL ES 3 back ends and the FreeType font builder.
  d=$(srcdir imgui)
  (cd "$d" && build_lib imgui "$OPT -std=c++17 -I. -I$DEPS/include/SDL2 -I$DEPS/include/freetype2 -DIMGUI_IMPL_OPENGL_ES3 \
      -DIMGUI_ENABLE_FREETYPE" imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
    misc/freetype/imgui_freetype.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp)
  rm -rf "$DEPS/include/imgui"; mkdir -p "$DEPS/include/imgui/backends"
  cp "$d"/*.h "$d"/misc/freetype/imgui_freetype.h "$DEPS/include/imgui/"
  cp "$d"/backends/imgui_impl_sdl.h "$d"/backends/imgui_impl_opengl3.h "$DEPS/include/imgui/backends/"

  # Header-only libraries the game shares with the native build, from this machine's -dev packages.
  mkdir -p "$DEPS/include/host"
  for g in /usr/include/glm /usr/include/nlohmann /usr/include/stb /usr/include/tiny_gltf.h; do
    [ -e "$g" ] || die "$g is missing: run bash scripts/setup.sh"
    ln -sfn "$g" "$DEPS/include/host/$(basename "$g")"
  done
  rm -rf "$DEPS/obj"
  touch "$DEPS/done"
}

# One build of the libraries at a time: several work trees share the cache.
mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
flock 9
if [ ! -f "$DEPS/done" ]; then
  start=$(date +%s)
  fetch_sources
  build_deps
  say "libraries built in $(( $(date +%s) - start )) s into $DEPS"
fi
flock -u 9

# ---- the game -----------------------------------------------------------------------------------------
mkdir -p "$OUT"
say "building the game into build-web/"
emcmake cmake -S web -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULAU_WEB_DEPS="$DEPS" \
  -DPULAU_WEB_OUT="$OUT" >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log" >&2; die "configure failed"; }
cmake --build "$OUT/cmake" -j "$JOBS"
say "done: bash scripts/web.sh serve, then open http://127.0.0.1:$PORT/"
