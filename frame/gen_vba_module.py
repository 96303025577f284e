#!/usr/bin/env python3
"""Writes the VBA face of the library from the export catalogue and its two tables.

  gen_vba_module.py CATALOGUE ENUMS TYPES --bas OUT.bas --reference OUT.md --layouts OUT.h

- OUT.bas: a standard module for the VBA editor (File > Import File): the type library's
  enumerations as Enums, the records passed by address as Types, every export VBA can call as a
  Declare, and the entries left out with the reason.
- OUT.md: the reference of the exports for VBA programmers.
- OUT.h: the offsets of each Type's fields as VBA lays them out, for the layout test.

A built row without a VBA signature is reported on standard error and written into the module as
a comment "' Not described: ..."; the module check of the Wine tests then fails naming it.
"""
import argparse
import re
import sys

LIB = "Tandelo.ocx"
SELECTORS = {
    "cvFont": "cvFont: 1 cvTCVN3, 2 cvVNI, 3 cvUNICODE (the coding of the words written)",
    "StrInput": "StrInput: 1 strVNI, 2 strUNICODE, 3 strTCVN3 (the coding of the texts given); any other value "
                "shows the texts unconverted",
    "ActionConvert": "ActionConvert: 1 AcTcvn3ToVni, 2 AcUnicodeToTcvn3, 3 AcUnicodeToVni, 4 AcVniToUnicode, "
                     "5 AcVniToTcvn3, 6 AcTcvn3ToUnicode",
}
# VBA's own types as Declare arguments: bytes pushed by value, size and alignment inside a Type.
SCALARS = {
    "Variant": (16, 16, 4), "Double": (8, 8, 4), "Currency": (8, 8, 4), "Date": (8, 8, 4),
    "Long": (4, 4, 4), "Single": (4, 4, 4), "String": (4, 4, 4), "Object": (4, 4, 4),
    "Integer": (4, 2, 2), "Boolean": (4, 2, 2), "Byte": (4, 1, 1), "Any": (4, 4, 4),
}
VBA_ENUMS = {"VbMsgBoxStyle", "VbMsgBoxResult"}
IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")


def fail(message):
    sys.exit(f"gen_vba_module.py: {message}")


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("#") or not line.strip():
                continue
            head, _, tail = line.rstrip("\n").partition("|")
            fields = head.split("#", 1)[0].split()
            if len(fields) < 3:
                fail(f"{path}:{number}: expected 'ordinal name function [byname] | ...'")
            row = {"ordinal": int(fields[0]), "name": fields[1], "function": fields[2], "line": number,
                   "signature": None, "description": "", "neutral": ""}
            if tail.strip():
                parts = [p.strip() for p in tail.split("|")]
                if len(parts) not in (3, 4):
                    fail(f"{path}:{number}: expected '| signature | what it does | neutral result [| example]'")
                row["signature"], row["description"], row["neutral"] = parts[:3]
                row["example"] = parts[3] if len(parts) == 4 else None
            rows.append(row)
    return rows


def read_blocks(path, keyword):
    """Blocks of a table file: a line "KEYWORD NAME  what it is", then its indented lines."""
    blocks = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.lstrip().startswith("#") or not line.strip():
                continue
            if line.startswith(keyword + " "):
                name, _, doc = line[len(keyword) + 1:].strip().partition("  ")
                blocks.append({"name": name, "doc": doc.strip(), "lines": []})
            else:
                blocks[-1]["lines"].append(line.strip())
    return blocks


def read_enums(path):
    enums = read_blocks(path, "enum")
    for e in enums:
        e["members"] = [(member, int(value)) for member, value in (line.split() for line in e["lines"])]
    return enums


def read_types(path):
    types = read_blocks(path, "type")
    for t in types:
        t["fields"] = []
        for line in t["lines"]:
            parts = line.split(None, 2)
            t["fields"].append({"field": parts[0], "type": parts[1], "comment": parts[2] if len(parts) > 2 else ""})
    return types


def lay_out(types, enum_names):
    """Offsets of each field as VBA places them; returns {type: (size, alignment)}."""
    known = {}
    for t in types:
        offset, alignment = 0, 1
        for field in t["fields"]:
            m = re.match(r"^(\w+)(?:\((\d*)\))?$", field["field"])
            if not m:
                fail(f"type {t['name']}: bad field {field['field']}")
            field["name"], count = m.group(1), m.group(2)
            vtype = field["type"]
            if count == "":  # dynamic array: a SAFEARRAY pointer
                size, align = 4, 4
            elif vtype in SCALARS:
                size, align = SCALARS[vtype][1], SCALARS[vtype][2]
            elif vtype in enum_names:
                size, align = 4, 4
            elif vtype in known:
                size, align = known[vtype]
            else:
                fail(f"type {t['name']}: unknown field type {vtype}")
            if count:
                size *= int(count) + 1
            offset = (offset + align - 1) // align * align
            field["offset"], field["size"] = offset, size
            offset += size
            alignment = max(alignment, align)
        t["size"] = (offset + alignment - 1) // alignment * alignment
        known[t["name"]] = (t["size"], alignment)
    return known


SIGNATURE = re.compile(r"^(?:(\w+)\s*)?\((.*)\)\s*(?:As\s+(\w+))?$")
PARAMETER = re.compile(r"^(Optional\s+)?(?:(ByVal|ByRef)\s+)?(\w+)(\(\))?\s+As\s+(\w+)$")


def parse_signature(row, enum_names, type_names):
    m = SIGNATURE.match(row["signature"])
    if not m:
        fail(f"catalogue line {row['line']}: cannot read the signature of {row['name']}")
    vba_name, params_text, result = m.group(1), m.group(2).strip(), m.group(3)
    params = []
    for text in [p.strip() for p in params_text.split(",")] if params_text else []:
        p = PARAMETER.match(text)
        if not p:
            fail(f"catalogue line {row['line']}: cannot read the argument '{text}' of {row['name']}")
        optional, passing, name, array, vtype = p.groups()
        if vtype not in SCALARS and vtype not in enum_names and vtype not in type_names and vtype not in VBA_ENUMS:
            fail(f"catalogue line {row['line']}: unknown type {vtype} in {row['name']}")
        by_value = passing == "ByVal" and not array
        if by_value and vtype in type_names:
            fail(f"catalogue line {row['line']}: a Type goes ByRef ({row['name']})")
        params.append({"text": text, "name": name, "type": vtype, "by_value": by_value, "array": bool(array),
                       "optional": bool(optional),
                       "bytes": SCALARS.get(vtype, (4,))[0] if by_value else 4})
    if vba_name is None:
        vba_name = row["name"]
    if not IDENTIFIER.match(vba_name):
        fail(f"catalogue line {row['line']}: {row['name']} needs a VBA name in front of its arguments")
    return {"vba_name": vba_name, "params": params, "result": result,
            "alias": vba_name != row["name"]}


def declare_line(row, sig, wrap=True):
    kind = "Function" if sig["result"] else "Sub"
    alias = f' Alias "{row["name"]}"' if sig["alias"] else ""
    start = f'Public Declare {kind} {sig["vba_name"]} Lib "{LIB}"{alias} ('
    end = ")" + (f' As {sig["result"]}' if sig["result"] else "")
    params = [p["text"] for p in sig["params"]]
    one = start + ", ".join(params) + end
    if not wrap or len(one) <= 110:
        return one
    lines, current = [], start
    for i, p in enumerate(params):
        piece = p + (", " if i + 1 < len(params) else "")
        if len(current) + len(piece) > 104 and current.strip() and not current.endswith("("):
            lines.append(current.rstrip() + " _")
            current = "        "
        current += piece
    lines.append(current + end)
    return "\r\n".join(lines)


def comment_lines(text, indent="' "):
    words, lines, current = text.split(), [], indent
    for w in words:
        if len(current) + len(w) + 1 > 108 and current.strip() != indent.strip():
            lines.append(current.rstrip())
            current = indent
        current += w + " "
    lines.append(current.rstrip())
    return lines


def build(rows, enums, types):
    enum_names = {e["name"] for e in enums}
    lay_out(types, enum_names)
    type_names = {t["name"] for t in types}
    declared, left_out, missing, entries, pending = {}, [], [], [], []
    for row in rows:
        sig_text = row["signature"]
        if sig_text is None:
            if row["function"] != "-":
                missing.append(row)
            continue
        if sig_text.lower().startswith("left out:"):
            left_out.append(row)
            continue
        sig = parse_signature(row, enum_names, type_names)
        if row["function"] == "-":
            row["sig"] = sig
            if all(p["sig"]["vba_name"] != sig["vba_name"] for p in pending):
                pending.append(row)
            continue
        if row["name"] in declared:
            first = declared[row["name"]]
            if first["signature"] != sig_text and not first.get("byname"):
                if row["function"] == first["function"]:
                    fail(f"rows {first['ordinal']} and {row['ordinal']} of {row['name']} differ in signature")
            continue
        row["sig"] = sig
        declared[row["name"]] = row
        entries.append(row)
    for row in missing:
        print(f"gen_vba_module.py: warning: ordinal {row['ordinal']} {row['name']} is built but has no VBA "
              f"signature in the catalogue", file=sys.stderr)
    return entries, left_out, missing, pending


def write_bas(path, entries, left_out, missing, pending, enums, types):
    out = [
        'Attribute VB_Name = "TandeloVBA"',
        "' Tandelo.ocx for VBA: the declarations of its exports, the enumerations of its type library",
        "' and the records its exports take by address. Import this file into a workbook's VBA project",
        "' (File > Import File) as a standard module. Needs 32-bit Office; see docs/install.md.",
        "' Each Declare names Tandelo.ocx, which Windows must find: put the file next to the",
        "' workbook's application, on the search path, or load it first (docs/install.md).",
        "'",
        "' Generated from frame/exports.catalogue, frame/typelib_enums.table and frame/vba_types.table",
        "' by frame/gen_vba_module.py. Do not edit: edit those files and build.",
        "Option Explicit",
        "",
        "' ---------------------------------------------------------------------------------------------",
        "' Enumerations of the type library",
        "",
    ]
    for e in enums:
        out.append(f"' {e['doc']}")
        out.append(f"Public Enum {e['name']}")
        out += [f"    {m} = {v}" for m, v in e["members"]]
        out += ["End Enum", ""]
    out += ["' ---------------------------------------------------------------------------------------------",
            "' Records passed by address (ByRef). Offsets and sizes in bytes; the layout is the library's.",
            ""]
    for t in types:
        out.append(f"' {t['doc']} ({t['size']} bytes)")
        out.append(f"Public Type {t['name']}")
        for f in t["fields"]:
            decl = f"    {f['field']} As {f['type']}"
            out.append(f"{decl:<36}' {f['offset']:>3}: {f['comment']}")
        out += ["End Type", ""]
    out += ["' ---------------------------------------------------------------------------------------------",
            "' Exports, by ordinal. After each: what a failure or a bad argument gives.", ""]
    for row in entries:
        note = f"{row['sig']['vba_name']} (ordinal {row['ordinal']}): {row['description']}. On failure: {row['neutral']}"
        out += comment_lines(note)
        out.append(declare_line(row, row["sig"]))
        out.append("")
    out += ["' ---------------------------------------------------------------------------------------------",
            "' Left out: entries that VBA cannot call.", ""]
    for row in left_out:
        out += comment_lines(f"{row['name']} (ordinal {row['ordinal']}): {row['signature'][len('left out:'):].strip()}")
    for row in missing:
        out.append(f"' Not described: {row['name']} (ordinal {row['ordinal']}) has no VBA signature in the catalogue")
    if pending:
        out += ["", "' Not in this build of Tandelo.ocx yet (their Declares follow once they are built):"]
        out += comment_lines(", ".join(r["sig"]["vba_name"] for r in pending))
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("\r\n".join(out).rstrip("\r\n") + "\r\n")


def example(row):
    if row.get("example"):
        return row["example"]
    sig = row["sig"]
    args = []
    for p in sig["params"]:
        if p["type"] in ("Variant", "String") and p["by_value"] and p["name"] in ("Text", "Value", "Sql", "Prompt"):
            args.append('Range("A1").Value' if p["name"] in ("Text", "Value") else p["name"].lower())
        elif p["type"] in SELECTORS:
            args.append({"cvFont": "cvUNICODE", "StrInput": "strUNICODE", "ActionConvert": "AcTcvn3ToUnicode"}[p["type"]])
        else:
            args.append(p["name"][0].lower() + p["name"][1:])
    call = f"{sig['vba_name']}({', '.join(args)})" if sig["result"] else f"{sig['vba_name']} {', '.join(args)}".rstrip()
    return f"r = {call}" if sig["result"] else call


def write_reference(path, entries, left_out, missing, pending):
    out = ["# Reference: the exports for VBA", "",
           "Generated from `frame/exports.catalogue` by `frame/gen_vba_module.py`; the declarations are those of",
           "`vba/Tandelo.bas`. Every export uses the standard calling convention (`Declare`), takes its Variant",
           "arguments by value and never changes them, and never raises an error in VBA: a failure or a bad",
           "argument gives the export's neutral result, named below. Install and import: `docs/install.md`.",
           "",
           "Two coding selectors with different numbers:",
           "",
           "- `cvFont` (`VND`): 1 `cvTCVN3`, 2 `cvVNI`, 3 `cvUNICODE`.",
           "- `StrInput` (the message and input boxes: `MsgBoxW`, `MsgBoxTimer`, `StartHookMsgBox`,",
           "  `StartHookInputBox`, `TMsgBoxSetup.InputType`): 1 `strVNI`, 2 `strUNICODE`, 3 `strTCVN3`.",
           "- `ConvertStr` takes an `ActionConvert` (1 to 6) instead.",
           "",
           "Booleans passed `ByVal` count by their low byte (VBA's `True` is -1). Results declared `As Byte`",
           "are 1 or 0: test them against 0, not against `True`.",
           "",
           "The VBA editor holds only the system code page: Vietnamese literals in the examples stand for",
           "text that comes from cells, or that is typed in TCVN3 and given with `strTCVN3`.",
           "",
           "| Ordinal | Name | Does |", "|---:|---|---|"]
    for row in entries:
        out.append(f"| {row['ordinal']} | [`{row['sig']['vba_name']}`](#{row['sig']['vba_name'].lower()}) | {row['description']} |")
    out.append("")
    for row in entries:
        sig = row["sig"]
        out += [f"## {sig['vba_name']}", ""]
        ordinals = row["ordinal"]
        out += [f"Ordinal {ordinals}" + (f", export name `{row['name']}`" if sig["alias"] else "") + f". {row['description'][0].upper()}{row['description'][1:]}.", ""]
        out += ["```vb", declare_line(row, sig, wrap=False), "```", ""]
        if sig["params"]:
            out += ["| Argument | Type | Passed |", "|---|---|---|"]
            for p in sig["params"]:
                passed = "by value" if p["by_value"] else ("array, by reference" if p["array"] else "by reference")
                if p["optional"]:
                    passed += ", optional"
                out.append(f"| `{p['name']}` | `{p['type']}{'()' if p['array'] else ''}` | {passed} |")
            out.append("")
        else:
            out += ["No arguments.", ""]
        out.append(f"- Result: {('`' + sig['result'] + '`') if sig['result'] else 'none (a Sub)'}.")
        out.append(f"- On failure or a bad argument: {row['neutral']}.")
        for p in sig["params"]:
            if p["type"] in SELECTORS:
                out.append(f"- `{p['name']}` is a {SELECTORS[p['type']]}.")
        out += ["", "```vb", example(row), "```", ""]
    out += ["## Left out", "", "Entries of the export table that VBA cannot call:", ""]
    for row in left_out:
        out.append(f"- `{row['name']}` (ordinal {row['ordinal']}): {row['signature'][len('left out:'):].strip()}")
    for row in missing:
        out.append(f"- `{row['name']}` (ordinal {row['ordinal']}): not described yet.")
    if pending:
        out += ["", "## Not built yet", "", "Catalogued entries that this build of `Tandelo.ocx` does not export yet:", ""]
        for row in pending:
            out.append(f"- `{declare_line(row, row['sig'], wrap=False)[len('Public '):]}`: {row['description']}.")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def write_layouts(path, types):
    out = ["// Generated by frame/gen_vba_module.py from frame/vba_types.table. Do not edit.",
           "// The fields of the VBA Types of vba/Tandelo.bas at the offsets VBA gives them.",
           "#pragma once", "", "namespace tdl::vba {", "",
           "struct TypeField {", "  const char* type;", "  const char* field;", "  unsigned offset;",
           "  unsigned size;", "};", "", "inline constexpr TypeField kTypeFields[] = {"]
    for t in types:
        for f in t["fields"]:
            out.append(f'    {{"{t["name"]}", "{f["name"]}", {f["offset"]}, {f["size"]}}},')
    out += ["};", "", "struct TypeSize {", "  const char* type;", "  unsigned size;", "};", "",
            "inline constexpr TypeSize kTypeSizes[] = {"]
    out += [f'    {{"{t["name"]}", {t["size"]}}},' for t in types]
    out += ["};", "", "}  // namespace tdl::vba", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("catalogue")
    parser.add_argument("enums")
    parser.add_argument("types")
    parser.add_argument("--bas")
    parser.add_argument("--reference")
    parser.add_argument("--layouts")
    a = parser.parse_args()
    rows = read_rows(a.catalogue)
    enums = read_enums(a.enums)
    types = read_types(a.types)
    entries, left_out, missing, pending = build(rows, enums, types)
    if a.bas:
        write_bas(a.bas, entries, left_out, missing, pending, enums, types)
    if a.reference:
        write_reference(a.reference, entries, left_out, missing, pending)
    if a.layouts:
        write_layouts(a.layouts, types)


if __name__ == "__main__":
    main()
