#!/usr/bin/env python3
"""tools/check-layers against small trees: each broken tree fails naming its fault, the clean one passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else
                    pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers")

# Two platform libraries and core, which is divided into the folders x (lower) and y.
CLEAN_TREE = {
    "CMakeLists.txt": "set(KORVANA_SOURCE_DIRS\n  platform/low platform/high\n  core)\n",
    "tools/layers.txt": "core: x y .\n",
    "src/platform/low/CMakeLists.txt": "korvana_library(platform_low SOURCES Low.cpp)\n",
    "src/platform/low/Low.h": "",
    "src/platform/low/Low.cpp": '#include "platform/low/Low.h"\n',
    "src/platform/high/CMakeLists.txt": "korvana_library(platform_high SOURCES High.cpp DEPS platform_low Qt6::Core)\n",
    "src/platform/high/High.h": "",
    "src/platform/high/High.cpp": '#include "platform/high/High.h"\n#include "platform/low/Low.h"\n',
    "src/core/CMakeLists.txt": "korvana_library(core SOURCES x/X.cpp y/Y.cpp DEPS platform_high)\n",
    "src/core/x/X.h": "",
    "src/core/x/X.cpp": '#include "core/x/X.h"\n#include "platform/high/High.h"\n',
    "src/core/y/Y.h": '#include "core/x/X.h"\n',
    "src/core/y/Y.cpp": '#include "core/y/Y.h"\n',
    "src/core/Core.cpp": '#include "core/y/Y.h"\n',
}

BROKEN_TREES = {
    "include against the order": (
        {"src/platform/low/Low.cpp": '#include "platform/low/Low.h"\n#include "platform/high/High.h"\n'},
        [], "platform/high/High.h belongs to platform_high, which comes after platform_low"),
    "link against the order": (
        {"src/platform/low/CMakeLists.txt": "korvana_library(platform_low SOURCES Low.cpp DEPS platform_high)\n",
         "src/platform/low/Low.cpp": '#include "platform/low/Low.h"\n#include "platform/high/High.h"\n'},
        [], "platform_low links platform_high, which comes after it"),
    "library circle": (
        {"src/platform/low/CMakeLists.txt":
             "korvana_library(platform_low SOURCES Low.cpp DEPS platform_twin)\n"
             "korvana_library(platform_twin SOURCES twin/Twin.cpp DEPS platform_low)\n",
         "src/platform/low/twin/Twin.h": "",
         "src/platform/low/twin/Twin.cpp": '#include "platform/low/twin/Twin.h"\n#include "platform/low/Low.h"\n',
         "src/platform/low/Low.cpp": '#include "platform/low/Low.h"\n#include "platform/low/twin/Twin.h"\n'},
        [], "libraries in a circle: platform_low, platform_twin"),
    "library folder outside the list": (
        {"src/extra/CMakeLists.txt": "korvana_library(extra SOURCES Extra.cpp)\n", "src/extra/Extra.cpp": ""},
        [], "extra: its folder src/extra is not in KORVANA_SOURCE_DIRS"),
    "folder circle": (
        {"src/core/x/X.cpp": '#include "core/x/X.h"\n#include "platform/high/High.h"\n#include "core/y/Y.h"\n'},
        ["--folders"], "core: folders in a circle: x, y"),
    "folder include against the order": (
        {"src/core/x/X.h": '#include "core/y/Y.h"\n', "src/core/y/Y.h": ""},
        ["--folders"], "src/core/x/X.h: core/y/Y.h: core/x includes core/y, listed after it"),
    "folder missing from the table": (
        {"src/core/z/Z.h": "", "src/core/y/Y.cpp": '#include "core/y/Y.h"\n#include "core/z/Z.h"\n'},
        ["--folders"], "folder z of core is not in tools/layers.txt"),
    "checked library's folder include against the order": (
        {"tools/layers.txt": "core: x y .\nchecked: core\n",
         "src/core/x/X.h": '#include "core/y/Y.h"\n', "src/core/y/Y.h": ""},
        [], "src/core/x/X.h: core/y/Y.h: core/x includes core/y, listed after it"),
    "checked library's folder circle": (
        {"tools/layers.txt": "core: x y .\nchecked: core\n",
         "src/core/x/X.cpp": '#include "core/x/X.h"\n#include "platform/high/High.h"\n#include "core/y/Y.h"\n'},
        [], "core: folders in a circle: x, y"),
    "checked library not divided": (
        {"tools/layers.txt": "core: x y .\nchecked: core forms\n"},
        [], "tools/layers.txt checks forms, which it does not divide into folders"),
}


def run(tree, *options):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        result = subprocess.run([sys.executable, str(TOOL), "--root", str(root), *options],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes_both_checks(self):
        for options in ([], ["--folders"]):
            with self.subTest(options=options):
                self.assertEqual(run(CLEAN_TREE, *options), (0, ""))

    def test_each_broken_tree_fails_naming_its_fault(self):
        for case, (changes, options, fault) in BROKEN_TREES.items():
            with self.subTest(case=case):
                code, output = run({**CLEAN_TREE, **changes}, *options)
                self.assertEqual(code, 1, output)
                self.assertIn(fault, output)

    def test_folder_faults_leave_the_library_check_passing(self):
        changes, _, _ = BROKEN_TREES["folder circle"]
        self.assertEqual(run({**CLEAN_TREE, **changes}), (0, ""))

    def test_checked_clean_tree_passes_both_checks(self):
        tree = {**CLEAN_TREE, "tools/layers.txt": "core: x y .\nchecked: core\n"}
        for options in ([], ["--folders"]):
            with self.subTest(options=options):
                self.assertEqual(run(tree, *options), (0, ""))

    def test_this_tree_passes_the_library_check(self):
        result = subprocess.run([sys.executable, str(TOOL)], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
