#!/usr/bin/env python3
"""Fails when two source files of one layer define the same name in their
anonymous namespaces. The layers build as unity batches, so such names
would collide as soon as the two files land in one batch."""
import collections
import glob
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
ANON = re.compile(r"namespace \{\n(.*?)\n\}  // namespace", re.S)
PATTERNS = [
    re.compile(r"^(?:inline )?(?:static )?(?:constexpr|const)\s+[\w:<>, ]+?\s+(\w+)\s*[=\[{(]", re.M),
    re.compile(r"^(?:enum(?: class)?|struct|class|using)\s+(\w+)", re.M),
    re.compile(r"^[A-Za-z_][\w:<>,\*& ]*?[\s\*&](\w+)\(", re.M),
]
ENUM = re.compile(r"^enum\s+\w+\s*(?::\s*\w+\s*)?\{([^}]*)\}", re.M)
status = 0
for layer in sorted(glob.glob(os.path.join(root, "*", ""))):
    names = collections.defaultdict(set)
    for path in glob.glob(os.path.join(layer, "*.cpp")):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for block in ANON.findall(text):
            for pattern in PATTERNS:
                for name in pattern.findall(block):
                    names[name].add(os.path.basename(path))
            for body in ENUM.findall(block):
                for name in re.findall(r"\b(k\w+)", body):
                    names[name].add(os.path.basename(path))
    for name, files in sorted(names.items()):
        if len(files) > 1:
            print(f"src/{os.path.basename(os.path.dirname(layer))}: {name} in {', '.join(sorted(files))}")
            status = 1
sys.exit(status)
