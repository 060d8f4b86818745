#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing (as root, or with sudo),
# then configures and builds the project into the build directory given (default: build); with
# --configure it only configures, for a caller that builds some targets itself.
# Usage: tools/setup.sh [--configure] [BUILD_DIR [extra cmake arguments...]]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
configure_only=0
if [ "${1:-}" = --configure ]; then
  configure_only=1
  shift
fi
build="${1:-$root/build}"
shift || true

missing=()
while read -r package; do
  case "$package" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done < "$root/tools/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
# The configuration says nothing unless it fails.
if ! log="$(cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" 2>&1)"; then
  printf '%s\n' "$log" >&2
  exit 1
fi
[ "$configure_only" = 1 ] || cmake --build "$build" -j "$jobs"
