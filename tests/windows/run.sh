#!/usr/bin/env bash
# The Windows leg: cross-builds the mingw64 and mingw32 presets, registers the stand-in
# automation server in a throw-away Wine prefix, and runs the cross-built tests under Wine.
# The end-to-end tests run once in process and once against the local server busobj.exe.
# Exits non-zero when anything fails, 32-bit Wine missing included.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

for tool in wine wineboot wineserver makensis x86_64-w64-mingw32-widl i686-w64-mingw32-widl \
  x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "windows: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
done

# A prefix of our own, no display, no dialogs, one locale.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-wine.XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d" LANG=C LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  # The server writes the registry out as it stops, so wait for it before removing the prefix.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The window tests need an X server: a virtual one on a free display, for this run only.
command -v Xvfb >/dev/null || { echo "windows: Xvfb is missing (run scripts/install-deps.sh)" >&2; exit 1; }
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"

# The prefix is made while the compilers work.
( wineboot -i >/dev/null 2>&1; wineserver -w; wineserver -k 2>/dev/null || true ) &
boot=$!

# Core tests known to assume POSIX stay out of the run, by name, and are counted.
excluded=$(grep -v -e '^#' -e '^$' tests/windows/posix-only-tests.txt | paste -sd: - || true)
export GTEST_FILTER="-${excluded:-none}"

status=0
summary=()
build() {
  local preset=$1
  if cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j 4; then
    summary+=("$preset: built")
    return 0
  fi
  summary+=("$preset: BUILD FAILED")
  status=1
  return 1
}

built64=0; built32=0
build mingw64 && built64=1
build mingw32 && built32=1
wait "$boot" || true
# Keep one server for all the test programs instead of one per start.
wineserver -p
# Windows of their own, drawn by Wine: without a window manager Wine waits two seconds for
# one each time a managed window closes.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true

run_tests() {
  local preset=$1 dir=$2 regsvr=$3
  local dll="$dir/tests/windows/vantrel_standin.dll"
  if ! wine "$regsvr" /s "$dll"; then
    summary+=("$preset: REGISTERING THE STAND-IN FAILED")
    status=1
    return
  fi
  if ctest --test-dir "$dir" -j 4 --output-on-failure --timeout 120 -LE local_server; then
    summary+=("$preset: tests passed")
  else
    summary+=("$preset: TESTS FAILED")
    status=1
  fi
  run_local_server_tests "$preset" "$dir"
}

restart_wineserver() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
}

# The end-to-end tests again, against busobj.exe: registering it as the local server takes
# the DLL's place, so each call crosses into the server's own process.
run_local_server_tests() {
  local preset=$1 dir=$2
  if ! wine "$dir/tests/windows/busobj.exe" /RegServer; then
    summary+=("$preset: REGISTERING busobj.exe FAILED")
    status=1
    return
  fi
  # Now and then Wine 8 stops starting busobj.exe partway through a run (the client reports the
  # class as not registered, and every later start fails too); a fresh wineserver and a second
  # run of the same tests decide.
  local tests=(ctest --test-dir "$dir" --output-on-failure --timeout 120 -L local_server)
  if "${tests[@]}" || { restart_wineserver && "${tests[@]}"; }; then
    summary+=("$preset: local-server tests passed")
  else
    summary+=("$preset: LOCAL-SERVER TESTS FAILED")
    status=1
  fi
}

[ $built64 = 1 ] && run_tests mingw64 "$root/build-win64" regsvr32

if [ $built32 = 1 ]; then
  # Without 32-bit Wine a 32-bit program starts, prints nothing and exits 0: that is a failure,
  # since the i686 build is tested as the x86-64 one is.
  if [ -n "$(wine "$root/build-win32/tests/log/log_test.exe" --gtest_list_tests 2>/dev/null)" ]; then
    run_tests mingw32 "$root/build-win32" 'C:\windows\syswow64\regsvr32.exe'
  else
    summary+=("mingw32: TESTS NOT RUN (32-bit Wine does not work here; run scripts/install-deps.sh)")
    status=1
  fi
fi

# The installer over both builds' install trees, installed silently, then run from its folder.
try_installer() {
  local setup="$root/build-win64/vantrel-setup.exe" version
  version=$(sed -n 's/^project(vantrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  for dir in build-win64 build-win32; do
    rm -rf "$root/$dir/stage"
    cmake --install "$root/$dir" --prefix "$root/$dir/stage" >/dev/null || return 1
  done
  makensis -V2 -DVERSION="$version" -DSTAGE64="$root/build-win64/stage" \
    -DSTAGE32="$root/build-win32/stage" -DOUTFILE="$setup" "$root/installer/vantrel.nsi" || return 1
  wine "$setup" /S || return 1
  wine 'C:\Program Files\Vantrel\vantrel-batch.exe' --help | grep -q '^Usage: vantrel-batch'
}
if [ $built64 = 1 ] && [ $built32 = 1 ]; then
  if try_installer; then
    summary+=("installer: built, installed silently, vantrel-batch.exe --help ran from its folder")
  else
    summary+=("installer: FAILED")
    status=1
  fi
fi

echo
echo "== Windows leg =="
printf '  %s\n' "${summary[@]}"
if [ -n "$excluded" ]; then
  echo "  left out: $(grep -c . <<<"${excluded//:/$'\n'}" || true) core tests that assume POSIX (tests/windows/posix-only-tests.txt)"
fi
exit $status
