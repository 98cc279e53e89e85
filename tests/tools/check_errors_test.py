#!/usr/bin/env python3
"""tools/check-errors against small trees: each broken tree fails naming file:line, the clean one passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else
                    pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-errors")

# The platform may throw what it likes; above it only the vocabulary, and texts that only look like a throw.
CLEAN_TREE = {
    "src/platform/low/Low.cpp": 'void low() { throw std::runtime_error("platform"); }\n',
    "src/core/Core.cpp": (
        '#include "platform/stop/UserError.h"\n'
        "// A comment may say: throw std::runtime_error(\"x\");\n"
        "/* and so may a block: throw std::exception();\n"
        "   over lines */\n"
        "void refuse() { throw stop::UserError(QStringLiteral(\"Kayıt yok\")); }\n"
        "void check(bool ok) { if (!ok) throw std::logic_error(\"no window\"); }\n"
        "void parse() { throw std::invalid_argument(\"digits only\"); }\n"
        "void again() { throw; }\n"
        'const char* text = "throw std::runtime_error(\\"in a literal\\")";\n'
        "const char* raw = R\"x(throw std::string(\"raw\"))x\";\n"
        "const auto quote = u'\"'; const int big = 1'000; void rethrow() { throw; }\n"),
    "src/forms/Form.h": "class TFormError : public std::runtime_error {};\nvoid stop() { throw TFormError(); }\n",
}

# (changed files, the fault the tool reports).
BROKEN_TREES = {
    "runtime_error": ({"src/core/A.cpp": 'void a()\n{\n    throw std::runtime_error("x");\n}\n'},
                      "src/core/A.cpp:3: throws std::runtime_error"),
    "runtime_error on the next line": ({"src/forms/B.cpp": "void b()\n{\n    throw\n        std::runtime_error(t);\n}\n"},
                                       "src/forms/B.cpp:3: throws std::runtime_error"),
    "qualified from the top": ({"src/services/C.h": "void c() { throw ::std::runtime_error(t); }\n"},
                               "src/services/C.h:1: throws std::runtime_error"),
    "exception": ({"src/app/D.cpp": "void d() { throw std::exception(); }\n"},
                  "src/app/D.cpp:1: throws std::exception"),
    "std::string": ({"src/einvoice/E.cpp": 'void e() { throw std::string("x"); }\n'},
                    "src/einvoice/E.cpp:1: throws a std::string"),
    "QString": ({"src/reporting/F.cpp": 'void f() { throw QStringLiteral("x"); }\n'},
                "src/reporting/F.cpp:1: throws a QString"),
    "string literal": ({"src/core/G.cpp": '\nvoid g() { throw "Kayıt yok"; }\n'}, "src/core/G.cpp:2: throws a literal"),
    "wide literal": ({"src/core/H.def": "ROW(h)\nvoid h() { throw u\"x\"; }\n"}, "src/core/H.def:2: throws a literal"),
    "number": ({"src/core/I.cpp": "void i() { throw 42; }\n"}, "src/core/I.cpp:1: throws a literal"),
    "after a line with a literal quote": (
        {"src/core/J.cpp": "const auto q = u'\"';\nvoid j() { throw std::runtime_error(\"x\"); }\n"},
        "src/core/J.cpp:2: throws std::runtime_error"),
}


def run(tree):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        result = subprocess.run([sys.executable, str(TOOL), "--root", str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckErrorsTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        self.assertEqual(run(CLEAN_TREE), (0, ""))

    def test_each_broken_tree_fails_naming_the_line(self):
        for case, (changes, fault) in BROKEN_TREES.items():
            with self.subTest(case=case):
                self.assertEqual(run({**CLEAN_TREE, **changes}), (1, fault + "\n"))

    def test_every_fault_is_listed(self):
        changes = {name: text for files, _ in BROKEN_TREES.values() for name, text in files.items()}
        code, output = run({**CLEAN_TREE, **changes})
        self.assertEqual(code, 1)
        self.assertEqual(output.splitlines(), sorted(fault for _, fault in BROKEN_TREES.values()))

    def test_this_tree_passes(self):
        result = subprocess.run([sys.executable, str(TOOL)], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
