#!/usr/bin/env python3
"""Links a program for the page with ASYNCIFY on only the functions that can
reach a wait.

The program's loops wait inside it, and ASYNCIFY suspends them there.
Only the functions on a path from main to a wait need its instrumentation;
instrumenting all of them (ASYNCIFY's default: every indirect call might
wait) makes the .wasm about a third larger. As the linker launcher,

  asyncify_list.py link -- LINK COMMAND...

links with the program's function names, reads the call graph of what came
out (wasm-dis), lists the functions that can reach a wait and links again
with only those instrumented, until each of them is; then it drops the
names. When that does not come about, the link fails and names them: the
list is never stale. The list is kept beside the build (NAME.asyncify.txt).

A wait is an import the runtime suspends in (EM_ASYNC_JS, emscripten_sleep).
A function can reach one when it calls it or a function that can, directly,
through the runtime's invoke wrappers (a call made where an exception may
be caught) or indirectly: a virtual call reaches the functions that
vtables hold at the slot it loads and that have its type; any other
indirect call reaches the functions of its type whose table index the code
passes or stores.

  asyncify_list.py list PROGRAM.wasm PROGRAM.js OUT.txt
  asyncify_list.py check PROGRAM.wasm PROGRAM.js

do one step each by hand: the list for a program linked with its names,
and the check of one linked with a list (which then drops the names).
"""
import collections
import os
import re
import subprocess
import sys

# The imports that suspend, as the runtime names them.
WAITS = re.compile(r"^(__asyncjs__.*|emscripten_sleep)$")
# Calls through a pointer the C++ runtime keeps for itself (call_once, the
# terminate and new handlers, functions the optimizer merged that take a
# runtime function as an argument) never reach the program's code: the
# program hands the runtime no callbacks of its own.
RUNTIME_CALLBACKS = re.compile(r"^(void std::__2::__call_once_proxy|std::terminate\(|operator new\(|byn\$mgfn-shared\$std::)")
# The file system's fsync is an asynchronous import too, but the program's
# files live in memory, whose sync never waits.


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def data_bytes(text):
    out = bytearray()
    i = 0
    simple = {"n": 10, "t": 9, "r": 13, '"': 34, "'": 39, "\\": 92}
    while i < len(text):
        c = text[i]
        if c == "\\":
            if text[i + 1] in simple:
                out.append(simple[text[i + 1]])
                i += 2
            else:
                out.append(int(text[i + 1:i + 3], 16))
                i += 3
        else:
            out += c.encode()
            i += 1
    return bytes(out)


def parse(tokens, i):
    """One s-expression from tokens[i]: (node, next index)."""
    if tokens[i] != "(":
        return tokens[i], i + 1
    node = []
    i += 1
    while tokens[i] != ")":
        child, i = parse(tokens, i)
        node.append(child)
    return node, i + 1


def signature(params, results):
    return "_".join(params) + "=>" + "_".join(results)


class Program:
    def __init__(self, wasm, js):
        wat = subprocess.run(["wasm-dis", wasm], check=True, capture_output=True, text=True).stdout
        imports = re.findall(r'\n \(import "[^"]*" "([^"]*)" \(func \$(\S+)', wat)
        # The runtime's name of each import: its entry in the imports object.
        js_text = open(js).read()
        at = js_text.find("asmLibraryArg={")
        objects = js_text[at:js_text.find("}", at)] if at >= 0 else ""
        table = dict(re.findall(r'"?(\w+)"?:\s*(\w+)', objects))
        self.imports = {name: table.get(field, name) for field, name in imports}
        self.types = {}
        for m in re.finditer(r"\n \(type \$(\S+) \(func([^\n]*)", wat):
            self.types[m.group(1)] = signature(" ".join(re.findall(r"\(param ([a-z0-9 ]+)\)", m.group(2))).split(),
                                               " ".join(re.findall(r"\(result ([a-z0-9 ]+)\)", m.group(2))).split())
        self.funcs = {}
        starts = [(m.start(), m.group(1)) for m in re.finditer(r"\n \(func \$(\S+)", wat)]
        for n, (at, name) in enumerate(starts):
            body = wat[at:starts[n + 1][0] if n + 1 < len(starts) else len(wat)]
            head = body.split("\n", 2)[1]
            sig = signature(" ".join(re.findall(r"\(param (?:\$\S+ )?([a-z0-9 ]+)\)", head)).split(),
                            " ".join(re.findall(r"\(result ([a-z0-9 ]+)\)", head)).split())
            self.funcs[name] = {"sig": sig, "body": body}
        self.table = []
        for m in re.finditer(r"\n \(elem (?:\$\S+ )?\(i32\.const (\d+)\)([^\n]*)\)", wat):
            first = int(m.group(1))
            names = re.findall(r"\$(\S+?)(?=[ )]|$)", m.group(2))
            while len(self.table) < first:
                self.table.append(None)
            self.table[first:first + len(names)] = names
        self.index = {}
        for i, name in enumerate(self.table):
            if name is not None:
                self.index.setdefault(name, []).append(i)
        self.memory = {}
        for m in re.finditer(r'\n \(data (?:\$\S+ )?\(i32\.const (\d+)\) "((?:[^"\\]|\\.)*)"\)', wat):
            self.memory[int(m.group(1))] = data_bytes(m.group(2))
        # Where the code points into the data: the vtables' address points
        # among them.
        self.pointers = {int(v) for v in re.findall(r"\(i32\.store(?: offset=\d+)?\n\s*\([^\n]*\n\s*\(i32\.const (\d+)\)", wat)}
        # Function pointers the code takes (not from a vtable) appear as
        # constants; those only called at once (an invoke's target) go no
        # further (see reaching).
        # Only constants that are passed, stored or kept count: those in
        # arithmetic, comparisons and addresses are no function pointers.
        self.constants = collections.Counter()
        for f in self.funcs.values():
            parents = []
            for line in f["body"].split("\n"):
                depth = len(line) - len(line.lstrip(" "))
                while parents and parents[-1][0] >= depth:
                    parents.pop()
                m = re.match(r"\s*\(i32\.const (\d+)\)", line)
                if m and parents and re.match(r"\((call |local\.set|local\.tee|global\.set|i32\.store |i32\.store$|"
                                             r"i32\.store offset|select|return)", parents[-1][1]):
                    self.constants[int(m.group(1))] += 1
                parents.append((depth, line.strip()))
        # The state ASYNCIFY adds: the global its start_unwind sets first.
        unwind = self.funcs.get("asyncify_start_unwind", {}).get("body", "")
        state = re.search(r"\(global\.set \$(\S+)", unwind)
        self.state_global = state.group(1) if state else None
        self.wat = wat

    def words(self):
        for start, b in self.memory.items():
            for off in range(0, len(b) - 3, 4):
                if (start + off) % 4 == 0:
                    yield start + off, int.from_bytes(b[off:off + 4], "little")

    def slots(self, names):
        """The vtable slot offsets at which each function is held."""
        wanted = {}
        for name in names:
            for i in self.index.get(name, []):
                wanted.setdefault(i, []).append(name)
        found = {name: set() for name in names}
        if not wanted:
            return found
        for address, word in self.words():
            for name in wanted.get(word, []):
                for k in range(0, 1024, 4):
                    if address - k in self.pointers:
                        found[name].add(k)
        return found

    def edges(self):
        """Each function's direct callees and its calls through the table:
        (signature, target), the target being ("slot", K) for a function
        pointer loaded at offset K (a vtable's slot), ("index", I) for a
        known table entry, or None for any entry of that signature."""
        code = {"v": [], "i": ["i32"], "j": ["i64"], "f": ["f32"], "d": ["f64"]}
        invoke_sigs = {}
        for name, runtime in self.imports.items():
            if runtime.startswith("invoke_"):
                letters = runtime[len("invoke_"):]
                invoke_sigs[name] = signature([code[c][0] for c in letters[1:]], code[letters[0]])

        def target_of(expr, assigned):
            if isinstance(expr, list) and expr and expr[0] == "i32.load":
                offset = [t for t in expr[1:] if isinstance(t, str) and t.startswith("offset=")]
                return ("slot", {int(offset[0][7:]) if offset else 0})
            if isinstance(expr, list) and expr and expr[0] == "i32.const":
                return ("index", int(expr[1]))
            if isinstance(expr, list) and len(expr) == 2 and expr[0] == "local.get":
                # A pointer kept in a local: what was loaded into it.
                values = assigned.get(expr[1], [])
                targets = [target_of(v, {}) for v in values]
                if targets and all(t and t[0] == "slot" for t in targets):
                    return ("slot", set().union(*(t[1] for t in targets)))
            return None

        out = {}
        for name, f in self.funcs.items():
            body = f["body"]
            direct = set(re.findall(r"\(call \$(\S+)", body))
            through = []
            if "call_indirect" in body or direct & set(invoke_sigs):
                tokens = re.findall(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()]+', body)
                tree = parse(tokens, 0)[0]
                assigned = {}
                stack = [tree]
                while stack:
                    node = stack.pop()
                    if isinstance(node, list) and node:
                        if node[0] in ("local.set", "local.tee") and len(node) == 3:
                            assigned.setdefault(node[1], []).append(node[2])
                        stack.extend(node)
                stack = [tree]
                while stack:
                    node = stack.pop()
                    if not isinstance(node, list) or not node:
                        continue
                    if node[0] == "call_indirect":
                        type_name = next(c[1][1:] for c in node if isinstance(c, list) and c[0] == "type")
                        through.append((self.types[type_name], target_of(node[-1], assigned)))
                    elif node[0] == "call" and node[1][1:] in invoke_sigs:
                        through.append((invoke_sigs[node[1][1:]], target_of(node[2], assigned) if len(node) > 2 else None))
                    stack.extend(node)
            out[name] = (direct, through)
        return out

    def reaching(self):
        edges = self.edges()
        called = collections.Counter(t[1] for _, through in edges.values() for _, t in through if t and t[0] == "index")
        self.code_constants = {v for v, n in self.constants.items() if n > called[v]}
        reach = {name for name, runtime in self.imports.items() if WAITS.match(runtime)}
        while True:
            held = [n for n in reach if n in self.index and n in self.funcs]
            slots = self.slots(held)
            by_sig = {}
            for n in held:
                by_sig.setdefault(self.funcs[n]["sig"], []).append(n)

            def reaches(sig, target):
                for n in by_sig.get(sig, []):
                    if target is None and any(i in self.code_constants for i in self.index[n]):
                        return True
                    if target and target[0] == "slot" and target[1] & slots[n]:
                        return True
                    if target and target[0] == "index" and target[1] in self.index[n]:
                        return True
                return False

            more = {name for name, (direct, through) in edges.items()
                    if name not in reach and (direct & reach or any(
                        reaches(*t) for t in through if t[1] is not None or not RUNTIME_CALLBACKS.match(unescape(name))))}
            if not more:
                return {n for n in reach if n in self.funcs}
            reach |= more

    def instrumented(self, name):
        return f"(global.get ${self.state_global})" in self.funcs[name]["body"]


def strip_names(wasm):
    """Drops the function names (kept for the check only) from the file."""
    data = open(wasm, "rb").read()

    def leb(at):
        value = shift = 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at

    out = bytearray(data[:8])
    at = 8
    while at < len(data):
        size, body = leb(at + 1)
        end = body + size
        name_length, name_at = leb(body)
        if not (data[at] == 0 and data[name_at:name_at + name_length] == b"name"):
            out += data[at:end]
        at = end
    open(wasm, "wb").write(bytes(out))


def balanced(text):
    return all(text.count(a) == text.count(b) for a, b in ("()", "<>", "[]", "{}"))


def pattern(name):
    """The name as the optimizer's list takes it: the list is split at
    commas and put together again where brackets are open, so a name whose
    brackets do not pair (operator>>) is given as the part before its
    operator, with a wildcard (only at the end: which can only add
    functions)."""
    if balanced(name):
        return name
    return name[:name.find("operator")] + "*" if "operator" in name and balanced(name[:name.find("operator")]) \
        else re.split(r"[<>(\[{]", name)[0] + "*"


def link(command):
    """Links with ASYNCIFY for the functions that can reach a wait: links,
    lists what can reach one in what came out, and links again until every
    such function is instrumented (inlining differs between the links, so
    the list is taken from the program itself); then drops the names."""
    out = command[command.index("-o") + 1]
    base = out[:-len(".js")]
    # Beside the build, not in the site.
    listed = os.path.basename(base) + ".asyncify.txt"
    names = ["dynCall_*"]
    for _ in range(6):
        with open(listed, "w") as f:
            f.write(",".join(names))
        run = command + ["--profiling-funcs", f"-sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-onlylist@@{listed}"]
        done = subprocess.run(run, capture_output=True, text=True)
        # Names of the list that the optimizer no longer finds (inlined)
        # are no fault.
        for line in (done.stdout + done.stderr).splitlines():
            if "Asyncify onlylist contained a non-matching pattern" not in line:
                print(line, file=sys.stderr)
        if done.returncode != 0:
            return done.returncode
        program = Program(base + ".wasm", out)
        if not program.state_global:
            print(f"{out}: not built with ASYNCIFY", file=sys.stderr)
            return 1
        reach = program.reaching()
        missing = sorted(n for n in reach if not program.instrumented(n))
        if not missing:
            strip_names(base + ".wasm")
            return 0
        names = sorted(set(names) | {pattern(unescape(n)) for n in reach})
    print(f"{out}: these functions can reach a wait but are still not instrumented:", file=sys.stderr)
    for name in missing:
        print("  " + unescape(name), file=sys.stderr)
    return 1


def main():
    if sys.argv[1] == "link":
        return link(sys.argv[sys.argv.index("--") + 1:])
    what, wasm, js = sys.argv[1:4]
    program = Program(wasm, js)
    reach = program.reaching()
    if what == "list":
        # The runtime's invoke wrappers call through dynCall_* in a program
        # built with ASYNCIFY (a plain link has none of them).
        with open(sys.argv[4], "w") as out:
            out.write(",".join([pattern(unescape(name)) for name in sorted(reach)] + ["dynCall_*"]))
        return 0
    missing = sorted(unescape(n) for n in reach if not program.instrumented(n))
    if not program.state_global:
        print(f"{wasm}: not built with ASYNCIFY", file=sys.stderr)
        return 1
    if missing:
        print(f"{wasm}: these functions can reach a wait but are not instrumented:", file=sys.stderr)
        for name in missing:
            print("  " + name, file=sys.stderr)
        return 1
    strip_names(wasm)
    return 0


if __name__ == "__main__":
    sys.exit(main())
