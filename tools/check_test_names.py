#!/usr/bin/env python3
"""Checks that no two files compiled in one batch can define the same file-scope name.

The test files of a folder's test program, and the sources of each library, compile together in batches (a unity
build): each batch is one translation unit that includes several files in turn, so two files that both define,
say, `kSampleRate` or `struct Fixture` in an anonymous namespace no longer compile, and two helpers overloaded by
accident may call each other's code. Which files share a batch changes whenever a file is added, so this check
looks at every pair of files of a test program or of a library instead: it lists the names each file defines at
namespace scope (types, variables, functions, aliases, gtest matchers, macros) and fails, naming both files and
lines, when one name appears in two of them in the same namespace (a file's own named namespace keeps its names
apart; anonymous ones do not). A library's functions outside anonymous namespaces and not static are left out:
headers declare them, and overloads of one name in several files are fine.
Rename the newer one after its file's subject (`kSampleRate` -> `kMeterRate`). Exit status 0 when every name is
unique, 1 when one is not, 2 on a usage error.

    check_test_names.py [ROOT]
"""

import os
import re
import sys

# Folders whose tests/ belong to a test program of their own, beside the program of the folder above.
OWN_PROGRAMS = {
    "base/test_support", "raster/llvmpipe", "raster/renderer/test_module", "toolkit/shell", "toolkit/testing",
    "ui_kit/testing", "app/testing", "tools",
}
SKIPPED_DIRS = {".git"}
# Libraries made by other means than veltrane_library() in their folder's CMakeLists.txt, batched all the same.
OTHER_LIBRARIES = {"tools/kit_gallery"}

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|.)
""", re.VERBOSE | re.DOTALL | re.MULTILINE)
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)")

# Macros that open a test or a fixture instantiation: their own names are gtest's, not the file's.
GTEST_BLOCKS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P",
                "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
                "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST", "FRIEND_TEST"}
# gtest macros that define a name of the file's own: the first argument.
GTEST_NAMED = {"MATCHER", "MATCHER_P", "MATCHER_P2", "MATCHER_P3", "MATCHER_P4", "ACTION", "ACTION_P", "ACTION_P2"}
TYPE_KEYS = {"struct", "class", "union", "enum", "concept"}
SKIP_WORDS = {"template", "typename", "static", "inline", "constexpr", "consteval", "constinit", "const",
              "volatile", "thread_local", "extern", "unsigned", "signed", "mutable", "explicit", "alignas"}


def tokens(text):
    """Yields (kind, text, line) for the code tokens of a C++ file; directives come whole, comments not at all."""
    line = 1
    for match in TOKEN.finditer(text):
        kind = match.lastgroup if match.lastgroup != "delim" else "string"
        value = match.group(0)
        if kind not in ("space", "comment"):
            yield kind, value, line
        line += value.count("\n")


def statement_name(statement):
    """The name a namespace-scope statement defines, or None (a declaration only, a test body, a using-directive)."""
    words = [t for t in statement if t[0] != "directive"]
    if not words:
        return None
    first = words[0][1]
    if first in GTEST_BLOCKS or first in ("using",) and len(words) > 1 and words[1][1] == "namespace":
        return None
    if first in GTEST_NAMED:
        return words[2] if len(words) > 2 and words[2][0] == "word" else None
    if first == "using":
        return words[1] if len(words) > 2 and words[2][1] == "=" else None
    if first in ("extern", "friend", "static_assert", "namespace"):
        return None
    # Skip a template header: template <...>.
    i = 0
    while i < len(words) and words[i][1] == "template":
        depth = 0
        i += 1
        while i < len(words):
            if words[i][1] == "<":
                depth += 1
            elif words[i][1] == ">":
                depth -= 1
                if depth == 0:
                    i += 1
                    break
            elif words[i][1] == ">>":
                depth -= 2
            i += 1
    rest = words[i:]
    for j, (kind, value, _) in enumerate(rest):
        if value in TYPE_KEYS:
            k = j + 1
            while k < len(rest) and rest[k][1] in ("class", "struct", "alignas") or \
                    k < len(rest) and rest[k][0] == "word" and k + 1 < len(rest) and rest[k + 1][1] == "(":
                k += 1 if rest[k][1] != "alignas" else 2
            return rest[k] if k < len(rest) and rest[k][0] == "word" else None
        if value in ("(", "=", "[", "{", ";", ":"):
            break
    # A variable or a function: the last plain word before its initialiser, parameters or end.
    name = None
    angle = 0
    for j, (kind, value, _) in enumerate(rest):
        if value == "<":
            angle += 1
        elif value == ">" and angle:
            angle -= 1
        elif angle:
            continue
        elif value in ("(", "=", "[", "{", ";"):
            break
        elif kind == "word" and value not in SKIP_WORDS and value != "operator":
            # Class::member = ... defines a member declared elsewhere, not a name of its own.
            name = None if j and rest[j - 1][1] == "::" else rest[j]
        elif value == "operator":
            return None
    return name


def file_scope_names(text):
    """Yields (name, line, alias target, namespace, external function) for every name the file defines at
    namespace scope, and every macro it defines (namespace None). The namespace is the path of named namespaces around the name: anonymous
    ones add nothing, as a batch merges them with their neighbours'."""
    scopes = []  # one entry per open brace: a namespace's name ("" when anonymous), None for anything else
    statement = []
    pending_namespace = None  # the words of a namespace's name while its head is read
    skipping_alias = False

    def path():
        return "::".join(s for s in scopes if s)

    for kind, value, line in tokens(text):
        at_namespace_scope = all(s is not None for s in scopes)
        if kind == "directive":
            match = DEFINE.match(value)
            if match:
                yield match.group(1), line, None, None, False
            continue
        if value == "{":
            if at_namespace_scope and pending_namespace is None and statement:
                found = statement_name(statement)
                if found:
                    yield found[1], found[2], None, path(), is_external_function(statement, found, scopes)
                statement = []
            scopes.append("".join(pending_namespace) if pending_namespace is not None else None)
            pending_namespace = None
            continue
        if value == "}":
            if scopes:
                scopes.pop()
            if all(s is not None for s in scopes):
                statement = []
            continue
        if not at_namespace_scope:
            continue
        if value == "namespace" and not statement:
            pending_namespace = []
            continue
        if pending_namespace is not None:
            if value == "=":  # a namespace alias (namespace fs = std::filesystem;) may be repeated
                pending_namespace = None
                skipping_alias = True
            elif kind == "word" or value == "::":
                pending_namespace.append(value)
            continue
        if skipping_alias:
            skipping_alias = value != ";"
            continue
        if value == ";":
            found = statement_name(statement)
            if found and not is_declaration(statement):
                yield found[1], found[2], alias_target(statement), path(), False
            statement = []
            continue
        statement.append((kind, value, line))


def is_external_function(statement, name, scopes):
    """True for the body of a function other files may call: outside any anonymous namespace and not static. Such
    functions are declared in headers and may overload one another across files; only a library's own file-scope
    helpers (and its types, constants and macros) must be unique."""
    at = statement.index(name)
    is_function = at + 1 < len(statement) and statement[at + 1][1] == "("
    return is_function and "" not in scopes and all(value != "static" for _, value, _ in statement[:at])


def alias_target(statement):
    """What `using Name = ...;` names (an alias may be repeated for the same type), or None for anything else."""
    values = [t[1] for t in statement]
    return " ".join(values[3:]) if values[:1] == ["using"] and values[2:3] == ["="] else None


def is_declaration(statement):
    """True for a function declaration or a forward declaration (no definition of its own)."""
    values = [t[1] for t in statement]
    if values and values[0] in TYPE_KEYS and len(values) <= 3:
        return True  # struct Name; / enum class Name;
    if "=" in values:
        return False
    return ")" in values and values.index("(") < values.index(")") if "(" in values else False


def test_programs(root):
    """Maps each test program's folder to the test files that make it."""
    programs = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        parts = rel.split("/")
        if "tests" not in parts or "fixtures" in parts:
            continue
        owner = "/".join(parts[:parts.index("tests")])
        program = parts[0]
        for candidate in sorted(OWN_PROGRAMS, key=len, reverse=True):
            if owner == candidate or owner.startswith(candidate + "/"):
                program = candidate
                break
        for name in sorted(files):
            if name.endswith(".cpp"):
                programs.setdefault(program, []).append(os.path.join(folder, name))
    return programs


def walk(root):
    """Yields (folder relative to root with / separators, file names) for every folder of the tree."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        yield os.path.relpath(folder, root).replace(os.sep, "/"), sorted(files)


def libraries(root):
    """Maps each batched library's folder to its sources: every .cpp below the folder but those of tests/ and fuzz/
    folders, of a library folder nested inside it, the folder's own main.cpp (its program's), and sources marked
    SKIP_UNITY_BUILD_INCLUSION. A library marked UNBATCHED compiles one file at a time and is left out."""
    batched = {folder: True for folder in OTHER_LIBRARIES}
    unbatched_files = set()  # sources kept out of the batches by SKIP_UNITY_BUILD_INCLUSION
    for rel, files in walk(root):
        if "CMakeLists.txt" in files:
            with open(os.path.join(root, rel, "CMakeLists.txt"), encoding="utf-8") as script:
                text = script.read()
            for call in re.finditer(r"^\s*veltrane_library\(([^)]*)\)", text, re.MULTILINE):
                batched[rel] = "UNBATCHED" not in call.group(1).split()
            for call in re.finditer(r"set_source_files_properties\(([^)]*)\)", text):
                words = call.group(1).split()
                if "SKIP_UNITY_BUILD_INCLUSION" in words and "PROPERTIES" in words:
                    for name in words[:words.index("PROPERTIES")]:
                        unbatched_files.add(os.path.normpath(os.path.join(root, rel, name)))
    sources = {}
    for rel, files in walk(root):
        parts = rel.split("/")
        owners = [f for f in batched if rel == f or rel.startswith(f + "/")]
        if not owners or "tests" in parts or "fuzz" in parts:
            continue
        owner = max(owners, key=len)
        if not batched[owner]:
            continue
        for name in files:
            path = os.path.normpath(os.path.join(root, rel, name))
            if name.endswith(".cpp") and not (rel == owner and name == "main.cpp") and path not in unbatched_files:
                sources.setdefault(owner, []).append(path)
    return sources


def collisions(root):
    """Yields (what, name, [(path, line), ...]) for every name defined by more than one file of a test program or
    of a library; `what` names the program or the library."""
    batches = [(f"{program} tests", paths, False) for program, paths in sorted(test_programs(root).items())]
    batches += [(f"{library} library", paths, True) for library, paths in sorted(libraries(root).items())]
    for what, paths, library in batches:
        seen = {}
        for path in paths:
            with open(path, encoding="utf-8") as source:
                names = {}
                for name, line, target, namespace, external in file_scope_names(source.read()):
                    if not (library and external):
                        names.setdefault((name, namespace), (line, target))
            for key, (line, target) in names.items():
                seen.setdefault(key, []).append((os.path.relpath(path, root), line, target))
        for (name, _), places in sorted(seen.items(), key=lambda item: (item[0][0], item[0][1] or "")):
            targets = {target for _, _, target in places}
            if len(places) > 1 and (None in targets or len(targets) > 1):
                yield what, name, [(path, line) for path, line, _ in places]


def main(argv):
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = 0
    for what, name, places in collisions(root):
        found += 1
        where = ", ".join(f"{path}:{line}" for path, line in places)
        print(f"{what}: `{name}` is defined in more than one file: {where}")
    if found:
        print(f"{found} file-scope name(s) defined twice in one test program or library; rename them after their "
              "file's subject")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
