#!/usr/bin/env bash
# package -- builds the Debian package build-package/quarnix_<version>_amd64.deb with CPack and
# checks it as an installed game:
#
#   1. builds with Debian's own hardening flags (dpkg-buildflags), for the prefix /usr, without
#      tests or benchmarks, and lets CPack make the package (dependencies from dpkg-shlibdeps);
#   2. checks the files (the program in /usr/games, the nine sounds in /usr/share/games/quarnix,
#      the manual page, the copyright and changelog) and that Depends names the package of every
#      shared library the program names;
#   3. renders the manual page with man -l and fails on any warning of groff;
#   4. runs lintian, failing on any error or warning (the informational tags that remain are
#      explained below);
#   5. unpacks the package into a fresh folder (dpkg -x) and, with the build folder moved out of
#      reach, runs the unpacked program headless from an empty home folder: no sound may be
#      missing; with one sound taken away, the report must name the places looked in, in order;
#   6. when run as root on a machine without quarnix installed: dpkg -i, the game from the PATH a
#      Debian user has (/usr/games is on it, though not on root's) in an empty home folder, then
#      dpkg -r, after which none of its files may be left.
#
# Usage: tools/package.sh   (needs dpkg-dev, lintian, man-db, groff-base: tools/packages.txt)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"
jobs="$(nproc 2>/dev/null || echo 2)"
sounds="$(cat "$root/Code/Projects/Quarnix/sounds/sounds.txt")"   # the sound files, one a line
# What a Debian user's login shell has on its PATH (/etc/profile), the games folders included.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
fail() { echo "package: $*" >&2; exit 1; }

echo "== Debian package: build"
cd "$root"   # dpkg-buildflags maps the source path relative to here
flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
eval "$flags"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUARNIX_TESTS=OFF -DQUARNIX_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
rm -f "$build"/quarnix_*.deb
cmake --build "$build" --target package -j "$jobs" >/dev/null
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$build/quarnix_${version}_amd64.deb"
[ -f "$deb" ] || fail "CPack made no $deb"
echo "built $deb"

echo "== Debian package: contents and dependencies"
contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
expected="./usr/games/quarnix ./usr/share/man/man6/quarnix.6.gz ./usr/share/doc/quarnix/copyright
          ./usr/share/doc/quarnix/changelog.gz ./usr/share/doc/quarnix/README.md"
for sound in $sounds; do
  expected="$expected ./usr/share/games/quarnix/$sound"
done
for file in $expected; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
depend_names="$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')"
# Every shared library the program names must come from a package Depends names.
scratch="$(mktemp -d)"
away=""
cleanup() {
  if [ -n "$away" ] && [ -d "$away" ]; then mv "$away" "$build"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg -x "$deb" "$scratch/root"
libraries="$(ldd "$scratch/root/usr/games/quarnix")"
for needed in $(objdump -p "$scratch/root/usr/games/quarnix" | awk '$1 == "NEEDED" { print $2 }'); do
  library="$(awk -v name="$needed" '$1 == name && $3 ~ /^\// { print $3 }' <<<"$libraries")"
  [ -n "$library" ] || fail "the program needs $needed, which is not on this machine"
  owner="$(dpkg -S "$(readlink -f "$library")" 2>/dev/null || dpkg -S "$library" 2>/dev/null || true)"
  owner="${owner%%:*}"
  [ -n "$owner" ] || fail "no package owns $library"
  grep -qxF "$owner" <<<"$depend_names" || fail "Depends lacks $owner (for $library)"
done
echo "every shared library the program names comes from a package Depends names"

echo "== Debian package: the manual page"
page="$scratch/root/usr/share/man/man6/quarnix.6.gz"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man -l warns: $warnings"
rendered="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)"
for section in NAME SYNOPSIS DESCRIPTION CONTROLS OPTIONS ENVIRONMENT FILES TERMINALS "EXIT STATUS"; do
  grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
done
grep -q -- "--version" <<<"$rendered" || fail "the manual page does not list --version"
grep -q "/usr/share/games/quarnix" <<<"$rendered" || fail "the manual page does not name the data folder"
echo "man -l renders the page without warnings"

echo "== Debian package: lintian"
# Informational tags left, not failures: binary-has-unneeded-section (strip, as CPack runs it,
# keeps the compiler's .comment note; harmless). Lintian also says running as root is not
# recommended; it reads the package only.
lintian -I "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings (above)"
echo "lintian: no errors or warnings"

echo "== Debian package: unpacked into a fresh folder, run from elsewhere"
mkdir -p "$scratch/home"
mv "$build" "$build.away"
away="$build.away"
program="$scratch/root/usr/games/quarnix"
run() {   # run LOG ARGS...: the program in the empty home folder; its output in LOG, LOG.err
  local log="$1"
  shift
  (cd "$scratch/home" && env -i HOME="$scratch/home" PATH="$user_path" QUARNIX_ASSERT_ANSWER=ignore \
     "$@" > "$log" 2> "$log.err") || fail "'$*' failed: $(cat "$log" "$log.err")"
}
expect_all_found() {   # expect_all_found LOG
  ! grep -qE "Couldn't open|Looked for" "$1" "$1.err" || fail "sounds were missing: $(cat "$1")"
}
"$program" --version
run "$scratch/100.log" "$program" --headless --frames 100
expect_all_found "$scratch/100.log"
# A longer game, turning and firing, plays seven of the nine sounds (all but the two a power-up
# pick-up plays); every sound is opened through the same lookup, and all nine were checked above.
awk 'BEGIN { print "1 Q down"; for (f = 2; f < 3000; f += 6) { print f " SPACE down"; print f + 3 " SPACE up" } }' \
  > "$scratch/fire.keys"
run "$scratch/fire.log" "$program" --headless --seed 28 --frames 3000 --keys "$scratch/fire.keys"
expect_all_found "$scratch/fire.log"
if [ ! -e /usr/share/games/quarnix ]; then
  mv "$scratch/root/usr/share/games/quarnix/wave.wav" "$scratch/wave.wav"
  run "$scratch/missing.log" "$program" --headless --frames 10
  looked="Looked for wave.wav in: the working directory, $scratch/root/usr/games, $scratch/root/usr/share/games/quarnix, /usr/share/games/quarnix"
  grep -qxF "$looked" "$scratch/missing.log" || fail "a missing sound is not reported as expected: $(cat "$scratch/missing.log")"
  [ "$(grep -c "Couldn't open file: wave.wav" "$scratch/missing.log")" -eq 1 ] || fail "wave.wav reported other than once"
  mv "$scratch/wave.wav" "$scratch/root/usr/share/games/quarnix/wave.wav"
fi
echo "the unpacked game finds every sound from another folder; a missing one names where it was looked for"
mv "$away" "$build"
away=""

echo "== Debian package: dpkg -i, run, dpkg -r"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: not root"
elif dpkg-query -W -f='${Status}' quarnix 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: quarnix is installed on this machine already, and is left as it is"
else
  dpkg -i "$deb" >/dev/null
  run "$scratch/installed.log" quarnix --headless --frames 100
  expect_all_found "$scratch/installed.log"
  run "$scratch/installed-fire.log" quarnix --headless --seed 28 --frames 3000 --keys "$scratch/fire.keys"
  expect_all_found "$scratch/installed-fire.log"
  [ "$(man -w quarnix)" = /usr/share/man/man6/quarnix.6.gz ] || fail "man does not find the installed page"
  dpkg -r quarnix >/dev/null
  for file in /usr/games/quarnix /usr/share/games/quarnix /usr/share/man/man6/quarnix.6.gz /usr/share/doc/quarnix; do
    [ ! -e "$file" ] || fail "dpkg -r left $file"
  done
  echo "installed: quarnix runs from the PATH in an empty home folder with every sound found; removed cleanly"
fi
echo "== Debian package: all checks passed ($deb)"
