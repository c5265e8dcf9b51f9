#!/usr/bin/env python3
"""Writes the engine's forwarders into the window module.

The engine starts on Qt Core alone; its windows, pictures, dialogs and
everything else on Qt Gui and Widgets are the module libkivwindow.so, opened
the first time the engine calls into it. Every function of the module that the
engine's own objects call gets a forwarder of the same name here: a jump
through a slot that, until the module is open, leads to the code that opens it
(kiv_window_resolve) and then on to the function itself.

  window_stubs.py OUT.S MODULE.so OBJECT-LIST-FILE

The object list names the engine's object files, one per line.

A constant of the module that the engine reads (a class's meta-object or type
information, a table) is held by the executable: storage of its size here,
which the module's own references bind to when it is opened, filled from the
module's copy before anything of the window side runs but the module's static
constructors (as the loader's copy relocations would do). A variable the
module writes cannot be held so: it is an error, listed here, and belongs on
the engine's side.
"""
import re
import subprocess
import sys


# the engine's own names: its namespace (with const members, vtables, type
# information and thunks) and C entries
OWN = re.compile(r"^(?:_Z(?:TV|TI|TS|Th-?n?\d+_|Tv-?n?\d+_-?n?\d+_)?NK?3kiv|kiv_)")


def symbols(args):
    out = subprocess.run(["nm", "-P"] + args, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and not parts[0].endswith(":"):
            yield parts[0], parts[1]


def constants(module):
    """The module's exported constants: name -> size."""
    sections = {}
    for line in subprocess.run(["readelf", "-W", "-S", module], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.replace("[ ", "[").split()
        if parts and parts[0].startswith("[") and parts[0].endswith("]") and len(parts) > 1:
            sections[parts[0][1:-1]] = parts[1]
    result = {}
    for line in subprocess.run(["readelf", "-W", "--dyn-syms", module], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) < 8 or parts[3] != "OBJECT" or parts[6] == "UND":
            continue
        if sections.get(parts[6]) in (".data.rel.ro", ".rodata"):
            result[parts[7].split("@")[0]] = int(parts[2], 0)
    return result


def main():
    out_path, module, object_list = sys.argv[1:4]
    with open(object_list) as f:
        objects = [line.strip() for line in f if line.strip()]
    defined, wanted = set(), set()
    for name, kind in symbols(objects):
        if kind == "U":
            wanted.add(name)
        elif kind not in "Nn":
            defined.add(name)
    wanted -= defined
    functions, variables, copied = [], [], []
    held = constants(module)
    for name, kind in symbols(["-D", "--defined-only", module]):
        # the module also holds copies of library code (Qt's inline functions);
        # those the engine takes from the libraries themselves
        if name not in wanted or not OWN.match(name):
            continue
        if kind in "TtWi":
            functions.append(name)
        elif name in held:
            copied.append(name)
        else:
            variables.append(name)
    if variables:
        sys.stderr.write("the engine reads these variables of the window module:\n")
        demangled = subprocess.run(["c++filt"], input="\n".join(sorted(variables)),
                                   capture_output=True, text=True).stdout
        sys.stderr.write(demangled + "\n")
        sys.exit(1)
    functions.sort()
    copied.sort()
    lines = ["# made by tools/window_stubs.py", '.section .note.GNU-stack,"",@progbits']
    lines += [".text"]
    for i, name in enumerate(functions):
        lines += [f".globl {name}", f".type {name},@function", f"{name}:",
                  f"  jmp *kiv_window_slots+{8 * i}(%rip)", f".size {name},.-{name}"]
    for i in range(len(functions)):
        lines += [f"kiv_window_lazy_{i}:", f"  pushq ${i}", "  jmp kiv_window_lazy"]
    # the arguments a forwarder was called with are kept across the opening
    lines += ["kiv_window_lazy:"]
    regs = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax", "r10"]
    lines += [f"  pushq %{r}" for r in regs]
    lines += ["  subq $128, %rsp"]
    lines += [f"  movdqu %xmm{i}, {16 * i}(%rsp)" for i in range(8)]
    lines += ["  movq 192(%rsp), %rdi", "  call kiv_window_resolve@PLT", "  movq %rax, %r11"]
    lines += [f"  movdqu {16 * i}(%rsp), %xmm{i}" for i in range(8)]
    lines += ["  addq $128, %rsp"]
    lines += [f"  popq %{r}" for r in reversed(regs)]
    lines += ["  addq $8, %rsp", "  jmp *%r11"]
    lines += [".data", ".balign 8", ".globl kiv_window_slots", "kiv_window_slots:"]
    lines += [f"  .quad kiv_window_lazy_{i}" for i in range(len(functions))]
    lines += ["  .quad 0"]
    lines += [".balign 16"]
    for name in copied:
        lines += [f".globl {name}", f".type {name},@object", ".balign 16", f"{name}:",
                  f"  .zero {held[name]}", f".size {name},{held[name]}"]
    lines += [".section .data.rel.ro", ".balign 8", ".globl kiv_window_constants", "kiv_window_constants:"]
    for name in copied:
        lines += [f"  .quad {name}", f"  .quad {held[name]}"]
    lines += ["  .quad 0", "  .quad 0"]
    lines += [".section .rodata", ".globl kiv_window_names", "kiv_window_names:"]
    lines += [f'  .asciz "{name}"' for name in functions]
    lines += ['  .asciz ""']
    lines += [".globl kiv_window_constant_names", "kiv_window_constant_names:"]
    lines += [f'  .asciz "{name}"' for name in copied]
    lines += ['  .asciz ""']
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
