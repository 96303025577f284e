#!/usr/bin/env python3
"""Writes the VBA face of the library from the export catalogue and its two tables.

  gen_vba_module.py CATALOGUE ENUMS TYPES --bas OUT.bas --reference OUT.md --layouts OUT.h

- OUT.bas: a standard module for the VBA editor (File > Import File): the type library's
  enumerations as Enums, the records passed by address as Types, every export VBA can call as a
  Declare, and the entries left out with the reason. One module for every Office: each Declare
  comes in three forms,
      #If VBA7 Then
      #If Win64 Then
      Public Declare PtrSafe ... Lib "Tandelo64.ocx" ...    64-bit Office
      #Else
      Public Declare PtrSafe ... Lib "Tandelo.ocx" ...      32-bit Office 2010 and later
      #End If
      #Else
      Public Declare ... Lib "Tandelo.ocx" ...              Office 2007 and earlier (VBA6)
      #End If
  where a pointer-sized value (catalogue type LongPtr) is LongPtr in the two VBA7 forms and Long
  in the VBA6 form, and a Type with LongPtr fields has a VBA7 and a VBA6 form (and a Win64 form
  of its own when its padding differs between the two layouts).
- OUT.md: the reference of the exports for VBA programmers.
- OUT.h: the offsets of each Type's fields as VBA lays them out, for the layout test: the 64-bit
  layout under #if defined(_WIN64), the 32-bit one otherwise.

A built row without a VBA signature is reported on standard error and written into the module as
a comment "' Not described: ..."; the module check of the Wine tests then fails naming it.
"""
import argparse
import re
import sys

LIB = "Tandelo.ocx"
LIB64 = "Tandelo64.ocx"
SELECTORS = {
    "cvFont": "cvFont: 1 cvTCVN3, 2 cvVNI, 3 cvUNICODE (the coding of the words written)",
    "StrInput": "StrInput: 1 strVNI, 2 strUNICODE, 3 strTCVN3 (the coding of the texts given); any other value "
                "shows the texts unconverted",
    "ActionConvert": "ActionConvert: 1 AcTcvn3ToVni, 2 AcUnicodeToTcvn3, 3 AcUnicodeToVni, 4 AcVniToUnicode, "
                     "5 AcVniToTcvn3, 6 AcTcvn3ToUnicode",
}
# VBA's own types as Declare arguments: bytes pushed by value in 32-bit Office, then size and
# alignment inside a Type in 32-bit Office and in 64-bit Office. LongPtr is the pointer-sized
# integer of VBA7 (Long in the VBA6 forms).
SCALARS = {
    "Variant": (16, (16, 4), (24, 8)), "Double": (8, (8, 4), (8, 8)), "Currency": (8, (8, 4), (8, 8)),
    "Date": (8, (8, 4), (8, 8)), "Long": (4, (4, 4), (4, 4)), "Single": (4, (4, 4), (4, 4)),
    "String": (4, (4, 4), (8, 8)), "Object": (4, (4, 4), (8, 8)), "Integer": (4, (2, 2), (2, 2)),
    "Boolean": (4, (2, 2), (2, 2)), "Byte": (4, (1, 1), (1, 1)), "Any": (4, (4, 4), (8, 8)),
    "LongPtr": (4, (4, 4), (8, 8)),
}
POINTER = {32: (4, 4), 64: (8, 8)}  # a dynamic array in a Type: a SAFEARRAY pointer
ENUM_FIELD = (4, 4)
BITS = (32, 64)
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
            field, only = parts[0], None
            m = re.match(r"^win(32|64):(.+)$", field)
            if m:
                only, field = int(m.group(1)), m.group(2)
            t["fields"].append({"field": field, "type": parts[1], "comment": parts[2] if len(parts) > 2 else "",
                                "only": only})
    return types


def lay_out(types, enum_names):
    """Offsets of each field as VBA places them in 32-bit and in 64-bit Office: field["offset"][bits],
    field["size"][bits], t["size"][bits]. Also marks the types that need a VBA7 form (a LongPtr field,
    here or in a field's own type) and a Win64 form (a field of one layout only)."""
    known = {bits: {} for bits in BITS}
    for t in types:
        t["size"], t["vba7"], t["win64"] = {}, False, False
        for field in t["fields"]:
            m = re.match(r"^(\w+)(?:\((\d*)\))?$", field["field"])
            if not m:
                fail(f"type {t['name']}: bad field {field['field']}")
            field["name"], field["count"] = m.group(1), m.group(2)
            field["offset"], field["size"] = {}, {}
            vtype = field["type"]
            if vtype not in SCALARS and vtype not in enum_names and vtype not in known[32]:
                fail(f"type {t['name']}: unknown field type {vtype}")
            if vtype == "LongPtr" or (vtype in known[32] and next(k for k in types if k["name"] == vtype)["vba7"]):
                t["vba7"] = True
            if field["only"] is not None:
                t["win64"] = t["vba7"] = True
        for bits in BITS:
            offset, alignment = 0, 1
            for field in t["fields"]:
                if field["only"] not in (None, bits):
                    continue
                vtype, count = field["type"], field["count"]
                if count == "":  # dynamic array: a SAFEARRAY pointer
                    size, align = POINTER[bits]
                elif vtype in SCALARS:
                    size, align = SCALARS[vtype][1 if bits == 32 else 2]
                elif vtype in enum_names:
                    size, align = ENUM_FIELD
                else:
                    size, align = known[bits][vtype]
                if count:
                    size *= int(count) + 1
                offset = (offset + align - 1) // align * align
                field["offset"][bits], field["size"][bits] = offset, size
                offset += size
                alignment = max(alignment, align)
            t["size"][bits] = (offset + alignment - 1) // alignment * alignment
            known[bits][t["name"]] = (t["size"][bits], alignment)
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


FORMS = ("win64", "vba7", "vba6")  # 64-bit Office; 32-bit VBA7; VBA6 (Office 2007 and earlier)


def for_vba6(text):
    """The VBA6 spelling of a VBA7 text: LongPtr is Long there."""
    return re.sub(r"\bLongPtr\b", "Long", text)


def declare_line(row, sig, wrap=True, form="vba7"):
    kind = "Function" if sig["result"] else "Sub"
    alias = f' Alias "{row["name"]}"' if sig["alias"] else ""
    ptr_safe = "" if form == "vba6" else "PtrSafe "
    lib = LIB64 if form == "win64" else LIB
    result = sig["result"] if form != "vba6" else for_vba6(sig["result"] or "") or None
    start = f'Public Declare {ptr_safe}{kind} {sig["vba_name"]} Lib "{lib}"{alias} ('
    end = ")" + (f' As {result}' if result else "")
    params = [p["text"] if form != "vba6" else for_vba6(p["text"]) for p in sig["params"]]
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


def conditional(forms):
    """The #If lines around the three forms of a Declare or Type: forms maps "win64", "vba7" and
    "vba6" to lists of lines. The win64 form gets its own branch only when it differs from vba7
    in more than the file name (a Type's padding); a Declare's always differs in the file."""
    if forms["win64"] == forms["vba7"] == forms["vba6"]:
        return forms["vba7"]
    out = ["#If VBA7 Then"]
    if forms["win64"] != forms["vba7"]:
        out += ["#If Win64 Then"] + forms["win64"] + ["#Else"] + forms["vba7"] + ["#End If"]
    else:
        out += forms["vba7"]
    return out + ["#Else"] + forms["vba6"] + ["#End If"]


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


def type_lines(t):
    """A Type in its forms: see conditional()."""
    def form(bits, offsets, spell=lambda text: text):
        lines = [f"' {t['doc']} ({t['size'][32]} bytes; {t['size'][64]} in 64-bit Office)" if offsets == "both"
                 else f"' {t['doc']} ({t['size'][bits]} bytes)", f"Public Type {t['name']}"]
        for f in t["fields"]:
            if f["only"] not in (None, bits):
                continue
            decl = f"    {f['field']} As {spell(f['type'])}"
            where = (f"{f['offset'][32]:>3} | {f['offset'][64]:>3}" if offsets == "both" else f"{f['offset'][bits]:>3}")
            lines.append(f"{decl:<36}' {where}: {spell(f['comment'])}")
        return lines + ["End Type"]

    if not t["vba7"]:
        return form(32, "both")
    if not t["win64"]:
        vba7 = form(32, "both")
        return conditional({"win64": vba7, "vba7": vba7, "vba6": form(32, "one", for_vba6)})
    return conditional({"win64": form(64, "one"), "vba7": form(32, "one"), "vba6": form(32, "one", for_vba6)})


def write_bas(path, entries, left_out, missing, pending, enums, types):
    out = [
        'Attribute VB_Name = "TandeloVBA"',
        "' Tandelo.ocx for VBA: the declarations of its exports, the enumerations of its type library",
        "' and the records its exports take by address. Import this file into a workbook's VBA project",
        "' (File > Import File) as a standard module. One module for 32-bit and 64-bit Office: 32-bit",
        "' Office uses Tandelo.ocx, 64-bit Office Tandelo64.ocx (#If Win64 picks the file), and each",
        "' Declare and Type has its VBA7 form (Office 2010 and later: PtrSafe, LongPtr for handles and",
        "' addresses) and its form for older VBA (#If VBA7). See docs/install.md and docs/64-bit.md.",
        "' Windows must find the file each Declare names: put it next to the workbook's application,",
        "' on the search path, or load it first (docs/install.md).",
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
            "' \"32 | 64\": the offset in 32-bit Office, then in 64-bit Office.",
            ""]
    for t in types:
        out += type_lines(t)
        out.append("")
    out += ["' ---------------------------------------------------------------------------------------------",
            "' Exports, by ordinal. After each: what a failure or a bad argument gives.", ""]
    for row in entries:
        note = f"{row['sig']['vba_name']} (ordinal {row['ordinal']}): {row['description']}. On failure: {row['neutral']}"
        out += comment_lines(note)
        out += conditional({form: [declare_line(row, row["sig"], form=form)] for form in FORMS})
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
           "`vba/Tandelo.bas`. Every export uses the calling convention of `Declare` (stdcall in 32-bit Office,",
           "the x64 convention in 64-bit Office), takes its Variant arguments by value and never changes them,",
           "and never raises an error in VBA: a failure or a bad argument gives the export's neutral result,",
           "named below. Install and import: `docs/install.md`.",
           "",
           "Each export is shown in two forms. The first is the VBA7 form (Office 2010 and later, 32-bit and",
           "64-bit): `PtrSafe`, and `LongPtr` for every handle, address (`StrPtr`, `AddressOf`) and message",
           "parameter. 64-bit Office loads `Tandelo64.ocx`: in `vba/Tandelo.bas` the same line under",
           "`#If Win64 Then` names that file. The second is the form for older VBA (Office 2007 and earlier),",
           "with `Long` in place of `LongPtr`. The module holds all three under `#If VBA7` and `#If Win64`;",
           "the differences of the 64-bit build are in `docs/64-bit.md`.",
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
        out += ["```vb", declare_line(row, sig, wrap=False), "' Office 2007 and earlier:",
                declare_line(row, sig, wrap=False, form="vba6"), "```", ""]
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
        pointers = [p["name"] for p in sig["params"] if p["type"] == "LongPtr"] + (
            ["the result"] if sig["result"] == "LongPtr" else [])
        if pointers:
            named = ", ".join(n if n == "the result" else f"`{n}`" for n in pointers)
            out.append(f"- Pointer-sized (`LongPtr`: 8 bytes in 64-bit Office, `Long` in 32-bit): {named}.")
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
           "// The fields of the VBA Types of vba/Tandelo.bas at the offsets VBA gives them: in 64-bit",
           "// Office for a 64-bit build, in 32-bit Office otherwise.",
           "#pragma once", "", "namespace tdl::vba {", "",
           "struct TypeField {", "  const char* type;", "  const char* field;", "  unsigned offset;",
           "  unsigned size;", "};", "", "struct TypeSize {", "  const char* type;", "  unsigned size;", "};", ""]
    for bits, condition in ((64, "#if defined(_WIN64)"), (32, "#else")):
        out += [condition, "inline constexpr TypeField kTypeFields[] = {"]
        for t in types:
            for f in t["fields"]:
                if f["only"] in (None, bits):
                    out.append(f'    {{"{t["name"]}", "{f["name"]}", {f["offset"][bits]}, {f["size"][bits]}}},')
        out += ["};", "inline constexpr TypeSize kTypeSizes[] = {"]
        out += [f'    {{"{t["name"]}", {t["size"][bits]}}},' for t in types]
        out += ["};"]
    out += ["#endif", "", "}  // namespace tdl::vba", ""]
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
