#!/usr/bin/env python3
# pacing.py -- the frame cap measured on a pseudo-terminal: the CPU share of the game left idle in an
# 80 x 25 terminal at the default cap against --fps 0 (uncapped), the bytes it sends per second,
# and the time from a key to the frame that sees it (Escape, sent as a kitty-protocol press, until
# the game's screen is given back), all in one run so the figures stand side by side.
#
# The test terminal answers the game's queries as kitty does (keyboard protocol present, device
# attributes, cursor position) and reads everything the game writes, as a terminal would.
#
# Usage: tools/pacing.py [BUILD]   (default: build in the repository; needs the quarnix program)
import os
import random
import select
import statistics
import struct
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
GAME = os.path.join(BUILD, "Code", "Projects", "Quarnix", "quarnix")
TICKS = os.sysconf("SC_CLK_TCK")
FRAME_MS = 1000.0 / 60.0

ANSWERS = [(b"\x1b[?u", None), (b"\x1b[c", b"\x1b[?62;22c"), (b"\x1b[6n", b"\x1b[1;1R")]


class Game:
    """The game on a pseudo-terminal of 80 x 25, answered like kitty."""

    def __init__(self, arguments):
        import fcntl
        import termios
        self.pid, self.fd = os.forkpty()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(os.path.dirname(GAME))
            env = dict(os.environ, TERM="xterm-kitty", QUARNIX_COLOR="16")
            os.execve(GAME, [GAME, "--seed", "7"] + arguments, env)
        self.output = b""
        self.scanned = 0
        self.flags_asked = 0

    def pump(self, seconds):
        """Reads and answers for that long; False once the game has ended."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return True
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return False
            if not data:
                return False
            self.output += data
            self.answer()

    def answer(self):
        while True:
            found = [(self.output.find(q, self.scanned), q, a) for q, a in ANSWERS]
            found = [f for f in found if f[0] >= 0]
            if not found:
                return
            at, query, reply = min(found)
            self.scanned = at + len(query)
            if reply is None:   # the first flags query: present, none set; the check: as pushed
                self.flags_asked += 1
                reply = b"\x1b[?0u" if self.flags_asked == 1 else b"\x1b[?11u"
            os.write(self.fd, reply)

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def end(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        self.pump(0.3)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def idle_cpu(arguments, seconds=5.0):
    game = Game(arguments)
    game.pump(2.0)
    ticks, size = game.cpu_ticks(), len(game.output)
    game.pump(seconds)
    share = (game.cpu_ticks() - ticks) * 100.0 / (TICKS * seconds)
    rate = (len(game.output) - size) / seconds
    game.end()
    return share, rate


def key_latency(arguments, trials=12):
    results = []
    for _ in range(trials):
        game = Game(arguments)
        game.pump(1.0 + random.random() * FRAME_MS / 1000.0)
        mark = len(game.output)
        sent = time.monotonic()
        os.write(game.fd, b"\x1b[27u")
        while b"\x1b[?1049l" not in game.output[mark:]:
            if not game.pump(0.001) and b"\x1b[?1049l" not in game.output[mark:]:
                break
        results.append((time.monotonic() - sent) * 1000.0)
        game.end()
    return statistics.median(results), max(results)


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit("pacing: build the game first (%s)" % GAME)
    print("idle in an 80 x 25 terminal, 5 s:           CPU (% of a core)   bytes/s")
    for label, arguments in (("default cap (60/s)", []), ("--fps 0 (uncapped)", ["--fps", "0"])):
        share, rate = idle_cpu(arguments)
        print("  %-40s %6.1f %12.0f" % (label, share, rate))
    print("key to frame (Escape until the screen is given back), ms:   median   max   (one frame: %.1f)" % FRAME_MS)
    for label, arguments in (("default cap (60/s)", []), ("--fps 0 (uncapped)", ["--fps", "0"])):
        median, longest = key_latency(arguments)
        print("  %-40s %8.1f %6.1f" % (label, median, longest))


if __name__ == "__main__":
    main()
