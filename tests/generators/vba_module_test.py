#!/usr/bin/env python3
"""frame/gen_vba_module.py on small catalogues: rows in the old form (no VBA description), aliases,
left-out and not-built rows, duplicate names, the byte layout of Types in 32-bit and 64-bit Office,
and the #If VBA7 / #If Win64 forms of Declares and Types."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "frame", "gen_vba_module.py")

ENUMS = """enum cvFont  coding
  cvTCVN3  1
  cvVNI  2
"""
TYPES = """type TInner  inner
  Flag  Byte  one byte
  Count  Long  after padding
type TOuter  outer
  Kind  Integer  two bytes
  Inner  TInner  aligned to 4
  Tail(2)  Byte  three bytes
  Items()  String  a pointer
type TPointers  with handles
  Value  Variant  16 or 24 bytes
  Flag  Byte  one byte
  Pad(2)  Byte  padding
  Owner  LongPtr  a window: ByVal hWnd As LongPtr
  Count  Long  a number
type TNested  holds a TPointers
  Kind  Byte  one byte
  Inner  TPointers  aligned to 4 or 8
type TPadded  padding that differs
  Flag  Byte  one byte
  win32:Gap(2)  Byte  to 4
  win64:Gap(6)  Byte  to 8
  Amount  Currency  8 bytes
"""


class Generated:
    def __init__(self, catalogue):
        self.dir = tempfile.mkdtemp()
        paths = {}
        for name, text in (("catalogue", catalogue), ("enums", ENUMS), ("types", TYPES)):
            paths[name] = os.path.join(self.dir, name)
            with open(paths[name], "w", encoding="utf-8") as f:
                f.write(text)
        self.bas = os.path.join(self.dir, "m.bas")
        self.md = os.path.join(self.dir, "r.md")
        self.h = os.path.join(self.dir, "l.h")
        run = subprocess.run([sys.executable, GENERATOR, paths["catalogue"], paths["enums"], paths["types"],
                              "--bas", self.bas, "--reference", self.md, "--layouts", self.h],
                             capture_output=True, text=True)
        self.code, self.stderr = run.returncode, run.stderr

    def text(self, path):
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()

    def lines(self):
        """The module's logical lines: " _" continuations joined."""
        out, pending = [], ""
        for line in self.text(self.bas).split("\r\n"):
            if line.endswith(" _"):
                pending += line[:-1] if not pending else line.strip()[:-1]
                continue
            out.append(pending + line.strip() if pending else line)
            pending = ""
        return out


def compiled(lines, vba7, win64):
    """The lines VBA compiles under the given constants; fails on unbalanced #If lines."""
    out, branches = [], []
    for line in lines:
        m = re.match(r"^#If (VBA7|Win64) Then$", line)
        if m:
            condition = vba7 if m.group(1) == "VBA7" else win64
            branches.append([condition, condition, False])
        elif line == "#Else":
            assert branches and not branches[-1][2], "#Else without #If, or twice"
            branches[-1][1], branches[-1][2] = not branches[-1][0], True
        elif line == "#End If":
            assert branches, "#End If without #If"
            branches.pop()
        else:
            assert not line.startswith("#"), line
            if all(b[1] for b in branches):
                out.append(line)
    assert not branches, "#If without #End If"
    return out


OFFICES = {"64-bit Office": (True, True), "32-bit Office 2010 and later": (True, False),
           "Office 2007 and earlier": (False, False)}


class VbaModuleGenerator(unittest.TestCase):
    def test_a_built_row_without_description_is_reported_not_fatal(self):
        g = Generated("2  UNC  Unc  | (ByVal Text As Variant) As Variant | converts | \"\"\n"
                      "150  DllGetClassObject  DllGetClassObject\n"
                      "151  NewOne  NewOne   # added in the old form\n")
        self.assertEqual(g.code, 0, g.stderr)
        self.assertIn("ordinal 150 DllGetClassObject is built but has no VBA signature", g.stderr)
        self.assertIn("ordinal 151 NewOne", g.stderr)
        bas = g.text(g.bas)
        self.assertIn("' Not described: DllGetClassObject (ordinal 150)", bas)
        self.assertIn('Public Declare Function UNC Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant\r\n', bas)

    def test_aliases_left_out_not_built_and_shared_names(self):
        g = Generated("119  _OpenDatabase  OpenDb  | OpenDatabase_ (ByVal Path As Variant) As Byte | opens | 0\n"
                      "9  AtoW  AtoW  | left out: registers | ansi | none\n"
                      "69  GetHwndW  GetHwndW  | (ByVal Caption As Variant) As Long | finds | 0\n"
                      "103  GetHwndW  GetHwndW  | (ByVal Caption As Variant) As Long | finds | 0\n"
                      "137  VND  -  | (ByVal Amount As Double, ByVal Coding As cvFont) As Variant | words | x\n"
                      "138  USD  Usd  | (ByVal Amount As Double, ByVal Coding As cvFont) As Variant | words | x\n")
        self.assertEqual(g.code, 0, g.stderr)
        bas = g.text(g.bas)
        self.assertIn('Public Declare Function OpenDatabase_ Lib "Tandelo.ocx" Alias "_OpenDatabase" '
                      '(ByVal Path As Variant) As Byte', bas)
        self.assertEqual(bas.count("Declare Function GetHwndW"), 1)
        self.assertIn("' AtoW (ordinal 9): registers", bas)
        self.assertNotIn("Declare Function VND", bas)
        self.assertIn("' VND", bas)
        reference = g.text(g.md)
        self.assertIn("`Coding` is a cvFont", reference)
        self.assertIn("## Not built yet", reference)
        self.assertIn("`Declare PtrSafe Function VND Lib", reference)

    def test_a_name_vba_cannot_spell_needs_a_vba_name(self):
        g = Generated("119  _OpenDatabase  OpenDb  | (ByVal Path As Variant) As Byte | opens | 0\n")
        self.assertNotEqual(g.code, 0)
        self.assertIn("needs a VBA name", g.stderr)

    def test_unknown_types_and_by_value_types_are_refused(self):
        for signature in ("(ByVal X As Widget) As Long", "(ByVal T As TOuter)"):
            g = Generated(f"2  UNC  Unc  | {signature} | d | 0\n")
            self.assertNotEqual(g.code, 0, signature)

    def test_types_are_laid_out_as_vba_lays_them(self):
        g = Generated("2  UNC  Unc  | (ByRef T As TOuter) | d | 0\n")
        self.assertEqual(g.code, 0, g.stderr)
        layouts = g.text(g.h)
        for expected in ('{"TInner", "Flag", 0, 1}', '{"TInner", "Count", 4, 4}', '{"TOuter", "Kind", 0, 2}',
                         '{"TOuter", "Inner", 4, 8}', '{"TOuter", "Tail", 12, 3}', '{"TOuter", "Items", 16, 4}',
                         '{"TInner", 8}', '{"TOuter", 20}'):
            self.assertIn(expected, layouts.split("#else")[1])

    def test_64_bit_layouts_follow_x64_alignment(self):
        g = Generated("2  UNC  Unc  | (ByRef T As TNested) | d | 0\n")
        self.assertEqual(g.code, 0, g.stderr)
        layouts = g.text(g.h)
        self.assertEqual(layouts.count("#if defined(_WIN64)"), 1)
        win64, win32 = layouts.split("#if defined(_WIN64)")[1].split("#else")
        self.assertIn("#endif", win32)
        cases = [  # (field or size, 32-bit, 64-bit)
            ('"TOuter", "Items", ', '16, 4}', '16, 8}'),      # a dynamic array: a pointer
            ('"TOuter", ', '20}', '24}'),                   # size: a multiple of 8 in 64-bit
            ('"TPointers", "Value", ', '0, 16}', '0, 24}'),   # Variant: 24 bytes
            ('"TPointers", "Flag", ', '16, 1}', '24, 1}'),
            ('"TPointers", "Pad", ', '17, 3}', '25, 3}'),
            ('"TPointers", "Owner", ', '20, 4}', '32, 8}'),   # LongPtr: 8 bytes on 8
            ('"TPointers", "Count", ', '24, 4}', '40, 4}'),
            ('"TPointers", ', '28}', '48}'),
            ('"TNested", "Inner", ', '4, 28}', '8, 48}'),     # a Type: its largest alignment
            ('"TNested", ', '32}', '56}'),
            ('"TPadded", "Amount", ', '4, 8}', '8, 8}'),      # Currency aligned 4 / 8
            ('"TPadded", ', '12}', '16}'),
        ]
        for field, at32, at64 in cases:
            self.assertIn("{" + field + at32, win32, field)
            self.assertIn("{" + field + at64, win64, field)
        self.assertIn('{"TPadded", "Gap", 1, 3}', win32)
        self.assertIn('{"TPadded", "Gap", 1, 7}', win64)

    def test_a_pointer_argument_gives_a_declare_for_each_office(self):
        g = Generated("20  RestoreFontSys  Restore  | (ByVal hWnd As LongPtr, ByVal Flags As Long) As LongPtr | r | 0\n"
                      "2  UNC  Unc  | (ByVal Text As Variant) As Variant | converts | \"\"\n")
        self.assertEqual(g.code, 0, g.stderr)
        lines = g.lines()
        start = lines.index("#If VBA7 Then", lines.index(next(l for l in lines if l.startswith("' RestoreFontSys"))))
        self.assertEqual(lines[start:start + 9], [
            "#If VBA7 Then", "#If Win64 Then",
            'Public Declare PtrSafe Function RestoreFontSys Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, '
            'ByVal Flags As Long) As LongPtr',
            "#Else",
            'Public Declare PtrSafe Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, '
            'ByVal Flags As Long) As LongPtr',
            "#End If", "#Else",
            'Public Declare Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Flags As Long) As Long',
            "#End If"])
        for office, (vba7, win64) in OFFICES.items():
            declares = [l for l in compiled(lines, vba7, win64) if l.startswith("Public Declare")]
            self.assertEqual(len(declares), 2, office)
            for d in declares:
                self.assertEqual("PtrSafe" in d, vba7, office)
                self.assertEqual("LongPtr" in d, vba7 and "RestoreFontSys" in d, office)
                self.assertIn('Lib "Tandelo64.ocx"' if win64 else 'Lib "Tandelo.ocx"', d, office)
        reference = g.text(g.md)
        self.assertIn("Pointer-sized (`LongPtr`: 8 bytes in 64-bit Office, `Long` in 32-bit): `hWnd`, the result.",
                      reference)
        self.assertIn('Public Declare Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As Long, '
                      'ByVal Flags As Long) As Long', reference)

    def test_types_with_pointers_or_differing_padding_get_their_forms(self):
        g = Generated("2  UNC  Unc  | (ByRef T As TNested, ByRef P As TPadded, ByRef O As TOuter) | d | 0\n")
        self.assertEqual(g.code, 0, g.stderr)
        lines = g.lines()
        for office, (vba7, win64) in OFFICES.items():
            code = compiled(lines, vba7, win64)
            names = [l for l in code if l.startswith("Public Type ")]
            self.assertEqual(len(names), len(set(names)), office)
            self.assertEqual(len(names), 5, office)
            owner = next(l for l in code if l.startswith("    Owner As "))
            self.assertTrue(owner.startswith("    Owner As LongPtr" if vba7 else "    Owner As Long "), office)
            gap = next(l for l in code if l.startswith("    Gap("))
            self.assertTrue(gap.startswith("    Gap(6)" if win64 else "    Gap(2)"), office)
        # The older form also spells the comments for older VBA; the VBA7 form gives both offsets.
        self.assertIn("ByVal hWnd As Long", "\n".join(compiled(lines, False, False)))
        self.assertIn("    Owner As LongPtr                ' 20 |  32: a window: ByVal hWnd As LongPtr".replace(" 20", "  20"),
                      lines)
        # A Type without pointers has one form, for every Office.
        self.assertEqual(sum(1 for l in lines if l == "Public Type TOuter"), 1)
        self.assertEqual(sum(1 for l in lines if l == "Public Type TNested"), 2)
        self.assertEqual(sum(1 for l in lines if l == "Public Type TPadded"), 3)


if __name__ == "__main__":
    unittest.main()
