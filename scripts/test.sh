#!/usr/bin/env bash
# Builds everything and runs every test: on the embedded SQLite database
# and, on a throw-away PostgreSQL cluster and Firebird server, the database
# suite again.
# Fails when any test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --tests

pgdir="$(mktemp -d /tmp/veldaro-pg.XXXXXX)"
fbdir="$(mktemp -d /tmp/veldaro-fb.XXXXXX)"
cupsdir="$(mktemp -d /tmp/veldaro-cups.XXXXXX)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
installed=""
loose=""
trap '"$root/scripts/pg-cluster.sh" stop "$pgdir"; "$root/scripts/fb-server.sh" stop "$fbdir"; "$root/scripts/cups-queue.sh" stop "$cupsdir"; [ -z "$installed" ] || $sudo dpkg -r veldaro >/dev/null; [ -z "$loose" ] || rm -rf "$loose"' EXIT
"$root/scripts/pg-cluster.sh" start "$pgdir"
"$root/scripts/fb-server.sh" start "$fbdir"

# Both configurations compile the core with the same flags: ccache builds
# it once (paths taken relative to the project and the build folder left
# out of the hash, so the two folders match).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Optimized as the program ships, without debug information: the test
# programs (a static copy of the libraries each) link several times faster.
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" \
  -DVELDARO_TEST_PG_HOST="$pgdir" -DVELDARO_TEST_PG_PORT="${VELDARO_TEST_PG_PORT:-5439}" \
  -DVELDARO_TEST_FB_DIR="$fbdir" -DVELDARO_TEST_FB_PORT="${VELDARO_TEST_FB_PORT:-3051}" >/dev/null
ninja -C "$build"

# The core alone, in a configuration that does not look for Qt Widgets or
# PrintSupport: its rules, database operations and tests build and pass
# without a single window.
core_build="$root/build-core"
cmake -S "$root" -B "$core_build" -G Ninja "${flags[@]}" \
  -DVELDARO_GUI=OFF >/dev/null
ninja -C "$core_build"
ctest --test-dir "$core_build" --output-on-failure -j "$(nproc)" "$@"
# Then the rest of the full build (the core's tests on SQLite have just run,
# built from the same sources), first as on a machine without a printer: a
# scheduler that is not there.
CUPS_SERVER="$cupsdir/none.sock" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE '^core_sqlite$' "$@"

# Then the printing tests again with a PDF queue as the default printer:
# they must pass and must not have sent it a single job.
if [ $# -eq 0 ]; then
  export CUPS_SERVER
  CUPS_SERVER="$("$root/scripts/cups-queue.sh" start "$cupsdir")"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R 'ticket|report|reprint'
  jobs="$("$root/scripts/cups-queue.sh" jobs "$cupsdir")"
  if [ -n "$jobs" ]; then
    echo "the tests sent jobs to the default printer:" >&2
    echo "$jobs" >&2
    exit 1
  fi
fi

# The menu entry and the AppStream data, then the package from the build
# above (nothing compiled again): installed, started as a user would on a
# fresh home (the offscreen platform, the demo plant written, --quit), removed.
if [ $# -eq 0 ]; then
  desktop-file-validate "$root/resources/desktop/kr.vorn.veldaro.desktop"
  appstreamcli validate --no-net --explain "$root/resources/desktop/kr.vorn.veldaro.metainfo.xml"
  deb="$("$root/scripts/package.sh" | tail -1)"
  # Its modes are its own: folders and programs 0755, the rest 0644 (nothing
  # group- or world-writable), the same when built under umask 000.
  modes() { dpkg-deb -c "$1" | awk '{ print $1, $6 }'; }
  odd="$(modes "$deb" | grep -Ev '^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--) ' || true)"
  [ -z "$odd" ] || { printf 'the package has other modes than 0755 and 0644:\n%s\n' "$odd" >&2; exit 1; }
  loose="$(mktemp -d /tmp/veldaro-umask.XXXXXX)"
  loose_deb="$(umask 000 && "$root/scripts/package.sh" "$loose" | tail -1)"
  diff <(modes "$deb") <(modes "$loose_deb") >&2 || { echo "built under umask 000 the package has other modes" >&2; exit 1; }
  rm -rf "$loose"
  loose=""
  installed=1
  $sudo dpkg -i "$deb" >/dev/null
  /usr/bin/veldaro --version
  home="$(mktemp -d /tmp/veldaro-home.XXXXXX)"
  mkdir -m 700 "$home/run"
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 /usr/bin/veldaro --demo-data --quit
  [ -s "$home/.local/share/vorn/dodaviv/rc_db.sqlite" ] || { echo "the installed program made no database in $home" >&2; exit 1; }
  rm -rf "$home"
  $sudo dpkg -r veldaro >/dev/null
  installed=""
  [ ! -e /usr/bin/veldaro ] || { echo "dpkg -r left /usr/bin/veldaro" >&2; exit 1; }
  echo "package $(basename "$deb"): installed, started, removed"
fi

# The program as the office starts it: logged in, the console up, every
# window of the day opened through its menu entry or button and closed (the
# guide's pictures, made into a throw-away folder).
if [ $# -eq 0 ]; then
  shots="$(mktemp -d /tmp/veldaro-shots.XXXXXX)"
  "$root/scripts/screenshots.sh" "$shots" >/dev/null
  pictures="$(find "$shots" -name '*.png' | wc -l)"
  [ "$pictures" -ge 15 ] || { echo "the window tour made $pictures pictures, not 15" >&2; exit 1; }
  rm -rf "$shots"
  echo "window tour: $pictures windows opened and closed"
fi
