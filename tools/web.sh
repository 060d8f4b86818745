#!/usr/bin/env bash
# web -- the browser build: the page's program and the same program for Node, with Emscripten.
#
#   tools/web.sh              configures and builds build-web/; leaves build-web/site/ (the static
#                             site: index.html, quarnix.js, quarnix.wasm, quarnix.data) and
#                             build-web/node/quarnix.js (the program under Node, for headless runs)
#   tools/web.sh serve [PORT] serves build-web/site/ on 127.0.0.1 (default port 8000)
#   tools/web.sh test         builds, then runs the browser tier (the CTest label browser of
#                             build-web/): the Node program against the Linux build, and the page
#                             in headless Chromium (puppeteer-core, installed from the tests' lock
#                             file); leaves build-web/browser.png
#   tools/web.sh bench        builds, then measures the page and the Node program beside Linux
#
# Debian's emscripten needs Debian's Node modules (NODE_PATH). The Linux program for the
# comparisons comes from $QUARNIX_BUILD, else build/ (built here when missing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-web"
jobs="$(nproc 2>/dev/null || echo 2)"
export NODE_PATH=/usr/share/nodejs
browser_tests="$root/Code/Projects/Quarnix/tests/browser"

build_web() {
  if ! command -v emcmake >/dev/null; then
    echo "tools/web.sh: Emscripten is needed: tools/setup.sh installs it (tools/packages.txt)" >&2
    exit 1
  fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" -j "$jobs"
}

linux_program() {
  local linux="${QUARNIX_BUILD:-$root/build}"
  if [ ! -x "$linux/Code/Projects/Quarnix/quarnix" ]; then
    cmake -S "$root" -B "$linux" -DQUARNIX_BENCHMARKS=OFF >/dev/null
    cmake --build "$linux" --target quarnix -j "$jobs"
  fi
  echo "$linux/Code/Projects/Quarnix/quarnix"
}

# The tests' Node modules, from the committed lock file (npm ci), once per lock file.
node_modules() {
  if ! command -v npm >/dev/null; then
    echo "tools/web.sh: the browser tests need npm (apt-get install npm)" >&2
    exit 1
  fi
  local installed="$browser_tests/node_modules/.package-lock.json"
  if [ ! -f "$installed" ] || [ "$browser_tests/package-lock.json" -nt "$installed" ]; then
    (cd "$browser_tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "${1:-build}" in
  build)
    build_web
    echo "site: $build/site/   Node program: $build/node/quarnix.js"
    ;;
  serve)
    port="${2:-8000}"
    [ -f "$build/site/index.html" ] || build_web
    echo "Open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    # Python's file server, each answer marked to be checked again before reuse, so that a page
    # loaded after a rebuild never pairs a cached quarnix.js with a new quarnix.wasm.
    exec python3 - "$port" "$build/site" <<'SERVER'
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
address = ("127.0.0.1", int(sys.argv[1]))
handler = functools.partial(Handler, directory=sys.argv[2])
http.server.ThreadingHTTPServer(address, handler).serve_forever()
SERVER
    ;;
  test)
    build_web
    linux="$(linux_program)"
    node_modules
    QUARNIX_LINUX="$linux" ctest --test-dir "$build" -L browser --output-on-failure
    ;;
  bench)
    build_web
    linux="$(linux_program)"
    node_modules
    QUARNIX_LINUX="$linux" QUARNIX_WEB="$build" node "$browser_tests/bench.js"
    ;;
  *)
    echo "usage: tools/web.sh [build | serve [PORT] | test | bench]" >&2
    exit 2
    ;;
esac
