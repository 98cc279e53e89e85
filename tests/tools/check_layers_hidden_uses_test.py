#!/usr/bin/env python3
"""The layer check sees uses written in the other forms a build accepts: includes relative to the
including file, headers with other suffixes, links without a keyword, inside generator
expressions or in another CMakeLists.txt."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else "tools/check-layers")

TOP = "set(KORVANA_SOURCE_DIRS low high)\n"
LOW = "korvana_library(low\n  SOURCES Low.cpp\n  DEPS Qt6::Core)\n"
HIGH = "korvana_library(high\n  SOURCES High.cpp\n  DEPS low)\n"
HIGH_INCLUDE = '#include "high/High.h"\n'

# (case, file to write, its added text): each puts a use of high into low.
CASES = [
    ("include up and over", "src/low/Low.cpp", '#include "../high/High.h"\n'),
    ("include through another folder", "src/low/Low.cpp", '#include "low/../high/High.h"\n'),
    ("angle include through another folder", "src/low/Low.cpp", "#include <low/../high/High.h>\n"),
    ("header with another suffix", "src/low/Low.hpp", HIGH_INCLUDE),
    ("link without a keyword", "src/low/CMakeLists.txt", "target_link_libraries(low high)\n"),
    ("link in a generator expression", "src/low/CMakeLists.txt",
     "target_link_libraries(low PUBLIC $<BUILD_INTERFACE:high>)\n"),
    ("link in a nested generator expression", "src/low/CMakeLists.txt",
     "target_link_libraries(low PRIVATE $<$<CONFIG:Debug>:high>)\n"),
    ("link from the top CMakeLists.txt", "CMakeLists.txt", "target_link_libraries(low PUBLIC high)\n"),
    ("link from a folder sorted first", "src/a/CMakeLists.txt", "target_link_libraries(low PUBLIC high)\n"),
]


def tree(root):
    files = {
        "CMakeLists.txt": TOP,
        "tools/layers.txt": "",
        "src/low/CMakeLists.txt": LOW,
        "src/low/Low.h": "",
        "src/low/Low.cpp": '#include "low/Low.h"\n',
        "src/high/CMakeLists.txt": HIGH,
        "src/high/High.h": "",
        "src/high/High.cpp": '#include "low/Low.h"\n',
    }
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def check(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


class HiddenUses(unittest.TestCase):
    def test_the_plain_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            tree(pathlib.Path(folder))
            result = check(pathlib.Path(folder))
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_hidden_use_of_a_higher_library_fails(self):
        for case, name, text in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                tree(root)
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                with path.open("a") as file:
                    file.write(text)
                if name.endswith(".hpp"):
                    with (root / "src/low/Low.cpp").open("a") as file:
                        file.write('#include "low/Low.hpp"\n')
                result = check(root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("high", result.stdout)


if __name__ == "__main__":
    unittest.main()
