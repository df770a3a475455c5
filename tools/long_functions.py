#!/usr/bin/env python3
"""Lists every function of the product's code longer than 80 lines, longest first.

A long function mixes its jobs (measuring, deciding, painting); split it into helpers that do one each. The
product's code is every C++ source and header outside the test programs and their helpers (`tests/`,
`testing/`, `test_support/`, fixtures, test modules, the fake portal), fuzz targets, `bench/`, `tools/` and
build folders. A function runs from the first line of its signature (after any template header) to its closing
brace; a lambda or a local class counts as part of the function it sits in. Exit status 0 when none is too
long, 1 when one is (each printed as "LINES  path:line  name"), 2 on a usage error.

    long_functions.py [ROOT] [--limit LINES]
"""

import os
import re
import sys

LIMIT = 80
# Folders left out wherever they are, and at the top of the tree only.
EXCLUDED_ANYWHERE = {".git", "tests", "testing", "test_support", "test_portal", "test_module", "fuzz", "fixtures"}
EXCLUDED_AT_TOP = {"bench", "tools"}
SOURCES = (".cpp", ".cc", ".h", ".hpp")
TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|.)
""", re.VERBOSE | re.DOTALL | re.MULTILINE)
SCOPE_KEYS = {"namespace", "class", "struct", "union", "enum"}


def tokens(text):
    """Yields (kind, text, line) for the code tokens of a C++ file: no comments, no preprocessor lines."""
    line = 1
    for match in TOKEN.finditer(text):
        kind = match.lastgroup if match.lastgroup != "delim" else "string"
        value = match.group(0)
        if kind not in ("space", "comment", "directive"):
            yield kind, value, line
        line += value.count("\n")


def skip_block(toks, i):
    """Index just past the brace that closes the one at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i][1] == "{":
            depth += 1
        elif toks[i][1] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def strip_template(statement):
    """The statement without leading template <...> headers."""
    while statement and statement[0][1] == "template":
        depth, j = 0, 1
        while j < len(statement):
            if statement[j][1] == "<":
                depth += 1
            elif statement[j][1] == ">":
                depth -= 1
                if depth == 0:
                    break
            elif statement[j][1] == ">>":
                depth -= 2
            j += 1
        statement = statement[j + 1:]
    return statement


def function_name(statement):
    """The qualified name before the parameter list's opening parenthesis, or None when this is no function."""
    values = [v for _, v, _ in statement]
    if "operator" in values:
        k = values.index("operator")
        if "(" in values[:k] or "=" in values[:k]:
            return None
        # The parameter list opens at the first parenthesis after the operator's own symbol: operator()( .
        j = k + 1
        if values[j:j + 2] == ["(", ")"]:
            j += 2
        while j < len(values) and values[j] != "(":
            j += 1
        return qualified_name(statement, k) + "".join(values[k:j])
    for j, value in enumerate(values):
        if value == "=":
            return None
        if value == "(":
            return qualified_name(statement, j) or None
    return None


def qualified_name(statement, end):
    """The name that ends just before statement[end], with its qualifiers (`Class::`, `~`)."""
    name = []
    k = end - 1
    expect_word = True
    while k >= 0:
        kind, value, _ = statement[k]
        if expect_word and kind == "word" and value != "operator":
            name.insert(0, value)
        elif not expect_word and value in ("::", "~"):
            name.insert(0, value)
            if value == "~":
                expect_word = True
        else:
            break
        expect_word = not expect_word
        k -= 1
    return "".join(name)


MACRO = re.compile(r"^[A-Z][A-Z0-9_]+$")
FUNCTION_TAILS = {"{", ":", "->", "const", "noexcept", "override", "final", ";", "=", "&", "&&", "requires"}


def ends_macro_call(statement, following):
    """Whether the statement is a whole macro call written without a semicolon: `NAME(...)` at namespace scope
    followed by something other than a function's body or tail."""
    if len(statement) < 3 or not MACRO.match(statement[0][1]) or statement[1][1] != "(":
        return False
    depth = 0
    for _, value, _ in statement[1:]:
        depth += 1 if value == "(" else -1 if value == ")" else 0
    return depth == 0 and following is not None and following[1] not in FUNCTION_TAILS


def has_member_initializers(words):
    """Whether a constructor's `:` follows the parameter list (outside every parenthesis)."""
    depth = 0
    seen_parameters = False
    for word in words:
        if word == "(":
            depth += 1
        elif word == ")":
            depth -= 1
            seen_parameters = seen_parameters or depth == 0
        elif word == ":" and depth == 0 and seen_parameters:
            return True
    return False


def functions(text):
    """Yields (name, first line, last line) for every function body at namespace or class scope."""
    toks = list(tokens(text))
    scopes = []  # class names (or None for namespaces) we are inside
    statement = []
    i = 0
    while i < len(toks):
        kind, value, line = toks[i]
        if value == ";" or (value == ":" and statement and statement[-1][1] in ("public", "private", "protected")):
            statement = []
            i += 1
            continue
        if value == "}":
            if scopes:
                scopes.pop()
            statement = []
            i += 1
            continue
        if value != "{":
            statement.append(toks[i])
            i += 1
            if value == ")" and ends_macro_call(statement, toks[i] if i < len(toks) else None):
                statement = []
            continue
        if sum(1 if v == "(" else -1 if v == ")" else 0 for _, v, _ in statement) > 0:
            # Braces inside a parameter list: a default argument such as `= {}`.
            statement.append(("block", "{}", line))
            i = skip_block(toks, i)
            continue
        body = strip_template(statement)
        words = [v for _, v, _ in body]
        if not body or (words[0] == "extern" and len(body) == 2):
            scopes.append(None)
            statement = []
            i += 1
            continue
        head = [w for w in words if w not in ("typedef", "inline", "export")]
        if head and head[0] in SCOPE_KEYS and "(" not in words:
            name = None
            if head[0] != "namespace":
                names = [v for k, v, _ in body[1:] if k == "word" and v not in ("class", "struct", "final")]
                name = names[0] if names else "?"
            scopes.append(name if head[0] in ("class", "struct", "union") else None)
            statement = []
            i += 1
            continue
        name = function_name(body)
        if name is None:  # an initializer or something else: skip it whole
            end = skip_block(toks, i)
            # the statement goes on until its ';'
            statement.append(("block", "{}", line))
            i = end
            continue
        # A constructor's member initializers may use braces: `x_{a}` - the body brace follows `)` or `}`.
        if (statement[-1][0] == "word" or statement[-1][1] == ">") and has_member_initializers(words):
            end = skip_block(toks, i)
            statement.append(("block", "{}", line))
            i = end
            continue
        end = skip_block(toks, i)
        enclosing = [s for s in scopes if s]
        qualified = "::".join(enclosing + [name]) if enclosing and "::" not in name else name
        yield qualified, body[0][2], toks[end - 1][2]
        statement = []
        i = end


def product_files(root):
    """The product's sources under root, in a fixed order."""
    for folder, dirs, files in os.walk(root):
        top = os.path.abspath(folder) == os.path.abspath(root)
        dirs[:] = sorted(d for d in dirs if d not in EXCLUDED_ANYWHERE and
                         not (top and (d in EXCLUDED_AT_TOP or d.startswith("build"))))
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.join(folder, name)


def long_functions(root, limit):
    """(lines, path from root, first line, name) of every function longer than limit, longest first."""
    found = []
    for path in product_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for name, first, last in functions(text):
            if last - first + 1 > limit:
                found.append((last - first + 1, os.path.relpath(path, root), first, name))
    return sorted(found, key=lambda f: (-f[0], f[1], f[2]))


def main(argv):
    args = argv[1:]
    limit = LIMIT
    if "--limit" in args:
        at = args.index("--limit")
        if at + 1 >= len(args) or not args[at + 1].isdigit():
            print(__doc__, file=sys.stderr)
            return 2
        limit = int(args[at + 1])
        del args[at:at + 2]
    if len(args) > 1 or (args and not os.path.isdir(args[0])):
        print(__doc__, file=sys.stderr)
        return 2
    found = long_functions(args[0] if args else ".", limit)
    for lines, path, first, name in found:
        print(f"{lines:4d}  {path}:{first}  {name}")
    if found:
        print(f"{len(found)} function(s) longer than {limit} lines: split each into helpers that do one thing.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
