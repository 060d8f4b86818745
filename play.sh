#!/usr/bin/env bash
# Installs what is missing, builds the game alone (the program and its sounds: no test, benchmark or
# manual page) and starts it. Arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh" --configure "$root/build" >&2
"$root/tools/build.sh" "$root/build" quarnix >&2
cd "$root/build/Code/Projects/Quarnix"
exec ./quarnix "$@"
