#!/usr/bin/env python3
# comparestate -- compares two --state files of the game: every number within a tolerance, every
# other value equal. Prints the first difference and exits 1 when they differ.
# Usage: comparestate.py A.state B.state [TOLERANCE (default 1e-3)]
import json
import sys


def compare(a, b, path, tolerance):
    if isinstance(a, bool) or isinstance(b, bool) or not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
        if type(a) != type(b):
            return f"{path}: {a!r} against {b!r}"
        if isinstance(a, dict):
            if a.keys() != b.keys():
                return f"{path}: fields {sorted(a.keys())} against {sorted(b.keys())}"
            for key in a:
                found = compare(a[key], b[key], f"{path}.{key}", tolerance)
                if found:
                    return found
            return None
        if isinstance(a, list):
            if len(a) != len(b):
                return f"{path}: {len(a)} entries against {len(b)}"
            for index, (x, y) in enumerate(zip(a, b)):
                found = compare(x, y, f"{path}[{index}]", tolerance)
                if found:
                    return found
            return None
        return None if a == b else f"{path}: {a!r} against {b!r}"
    return None if abs(a - b) <= tolerance else f"{path}: {a!r} against {b!r}"


def main():
    tolerance = float(sys.argv[3]) if len(sys.argv) > 3 else 1e-3
    with open(sys.argv[1]) as first, open(sys.argv[2]) as second:
        found = compare(json.load(first), json.load(second), "state", tolerance)
    if found:
        print(found)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
