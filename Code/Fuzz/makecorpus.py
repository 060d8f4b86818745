#!/usr/bin/env python3
# makecorpus -- writes the seed corpus of every fuzz target into corpus/<target>/.
#
# The seeds are small, readable examples of well-formed input (and a few damaged ones), from which
# the fuzzer mutates its way into the rest. Run it again after changing it; it rewrites only the
# files it names. Usage: Code/Fuzz/makecorpus.py
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Packages: "QPAK", version 1, entry count, directory size, records (name length, name, offset,
# stored size, content size, compressed flag), then the data area.
def package(entries):
    directory = b""
    data = b""
    for name, content, compress in entries:
        stored = zlib.compress(content) if compress else content
        directory += struct.pack("<I", len(name)) + name.encode("latin-1")
        directory += struct.pack("<IIII", len(data), len(stored), len(content), 1 if compress else 0)
        data += stored
    return b"QPAK" + struct.pack("<III", 1, len(entries), len(directory)) + directory + data


tone = bytes((i * 7) & 0xFF for i in range(200))
write("package", "empty.qpak", package([]))
write("package", "plain.qpak", package([("hit.wav", b"RIFF....WAVEfmt ", False)]))
write("package", "compressed.qpak", package([("Sounds\\Boss.WAV", tone, True)]))
write("package", "several.qpak", package([
    ("hit.wav", b"first", False),
    ("HIT.WAV", b"second", False),
    ("hit.wav.old", b"old", False),
    ("a/b.txt", b"abcabcabcabcabcabc", True),
    ("empty", b"", False),
]))
damaged = bytearray(package([("shot.wav", tone, True)]))
damaged[-10] ^= 0xFF
write("package", "damaged.qpak", bytes(damaged))

# Terminal input: a settings byte (mode auto/legacy/kitty in its value modulo 3, 4 enters the
# screen, 8 a tiny Escape wait), two bytes seeding the cuts, then the bytes a terminal sends.
def keys(settings, stream):
    return bytes([settings, 0x5A, 0xA5]) + stream


write("keyinput", "legacy.bin", keys(1, b"wwwwwwddd q\r\x7f\x03\x1a"))
write("keyinput", "kitty.bin", keys(2 | 4, b"\x1b[?11u\x1b[119u\x1b[119;1:2u\x1b[119;1:3u"
                                         b"\x1b[57442;5u\x1b[57442;1:3u\x1b[A\x1b[1;1:3A"
                                         b"\x1b[27;1:1u\x1b[13u\x1b[32;1:1u\x1b[99;5u"))
write("keyinput", "detect.bin", keys(0 | 4, b"\x1b[?0u\x1b[?62;22c\x1b[?11u"))
write("keyinput", "paste.bin", keys(1, b"\x1b[?2004h\x1b[200~pasted text\x1b[201~w"))
write("keyinput", "focus.bin", keys(2 | 4, b"\x1b[?11u\x1b[119u\x1b[O\x1b[I\x1b[100u"))
write("keyinput", "replies.bin", keys(0, b"\x1b]11;rgb:0000/0000/0000\x07\x1bP>|kitty(0.26)\x1b\\"
                                         b"\x1b[12;40R\x1b[?2026;2$y\x1b_Gi=1;OK\x1b\\"))
write("keyinput", "console.bin", keys(1, b"\x1b[[A\x1bOA\x1bO5A\x1b[M abc\x1b[3~\x1b[15;2~\x1b[Z"))
write("keyinput", "alt.bin", keys(8 | 1, b"\x1bw\x1b\x1b[A\x1b\x1b"))

# Key scripts of --keys.
write("keyscript", "flight.keys",
      "# fly forward, turn, fire\n\n1 W down\n60 W up\n30 q DOWN\n45 Q up\n"
      "10 SPACE down\r\n11 space up\n200 ESC down\n")
write("keyscript", "allkeys.keys",
      "".join("%d %s down\n%d %s up\n" % (i + 1, k, i + 2, k) for i, k in enumerate(
          "W A S D Q E UP DOWN LEFT RIGHT SPACE CTRL ENTER ESC 0 255 17".split())))
write("keyscript", "tabs.keys", "\t5\tctrl\tdown \n  4000000000 13 up\n")
write("keyscript", "bad.keys", "1 W down\n2 W sideways\n")
# Lines past the length limit: long comments (wherever their '#' stands) are fine, a long event
# line is not.
write("keyscript", "long.keys", "#" + "-" * 300 + "\n" + " " * 270 + "# far to the right\n" + " " * 260 + "1 W down\n")
# A zero byte inside a line, and escape sequences in a bad line, which the message must not pass on.
write("keyscript", "nul.keys", "1 W down\n2 W\0 up\n3 SPACE down\n")
write("keyscript", "escape.keys", "1 W down\n\x1b]0;title\x07\x1b[2J 2 up\n")
# Lines in falling frame order, with two events of one frame.
write("keyscript", "reversed.keys", "9 W up\n5 SPACE down\n5 SPACE up\n3 W down\n1 Q down\n")

# Texts for the path comparison and the hash: two texts split by a zero byte.
write("text", "paths.txt", "Sounds\\Boss.WAV\0sounds/boss.wav")
write("text", "prefix.txt", "boss.wav\0boss.wav2")
write("text", "differ.txt", "boss.wav\0boss.wax")
write("text", "hash.txt", "FalloffDistance\0Source")
write("text", "signed.txt", b"\xe9\xff\x80abc\0ABC")

# Container operation sequences: any bytes are a valid program; a few mixes to start from.
rng = random.Random(7)
for index, settings in enumerate((0, 1, 2, 3, 4, 5)):
    write("containers", "ops%d.bin" % index, bytes([settings] + [rng.randrange(256) for _ in range(160)]))

# Replays: "QRPL", format 1, fingerprint, seed, version text, frame records (step, changed-key count,
# codes), then the trailer "QEND", frames, the frame of the end state (or 0), its hash, and the
# CRC-32 of everything before it.
def replay(frames, state_hash=None, version=b"Quarnix 1"):
    body = b"QRPL" + struct.pack("<III", 1, 0x1234ABCD, 42) + bytes([len(version)]) + version
    for step, keys in frames:
        body += struct.pack("<fH", step, len(keys)) + bytes(keys)
    state_frame = len(frames) if state_hash is not None else 0
    body += b"QEND" + struct.pack("<III", len(frames), state_frame, state_hash or 0)
    return body + struct.pack("<I", zlib.crc32(body))


flight = [(1 / 60, [87]), (1 / 60, []), (1 / 60, [32]), (0.05, [32, 81]), (1 / 60, [81, 87])]
write("replay", "finished.qrp", replay(flight, state_hash=0x89ABCDEF))
write("replay", "killed.qrp", replay(flight))
write("replay", "empty.qrp", replay([]))
write("replay", "allkeys.qrp", replay([(0.0, list(range(256))), (1.0, list(range(0, 256, 2)))], 7))
damaged = bytearray(replay(flight, 1))
damaged[30] ^= 0x40
write("replay", "damaged.qrp", bytes(damaged))

# Sound files: a settings byte (1 streamed, 2 looping, 4 positional), then a small WAV file.
def wav(channels, bits, rate, samples, format_tag=1):
    width = bits // 8
    data = bytes((i * 37) & 0xFF for i in range(samples * channels * width))
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * channels * width, channels * width, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


mono = wav(1, 16, 8000, 160)
write("wav", "mono16.bin", bytes([0]) + mono)
write("wav", "mono16-stream-loop.bin", bytes([1 | 2]) + mono)
write("wav", "stereo8-positional.bin", bytes([4]) + wav(2, 8, 11025, 100))
write("wav", "float-stream.bin", bytes([1 | 4]) + wav(1, 32, 22050, 64, format_tag=3))
write("wav", "cut.bin", bytes([0]) + mono[:60])
write("wav", "not-a-wav.bin", bytes([1]) + b"OggS" + bytes(40))
