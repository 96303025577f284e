#!/usr/bin/env python3
"""frame/gen_vba_module.py on small catalogues: rows in the old form (no VBA description), aliases,
left-out and not-built rows, duplicate names, and the byte layout of Types."""
import os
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
        self.assertIn("`Declare Function VND Lib", reference)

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
            self.assertIn(expected, layouts)


if __name__ == "__main__":
    unittest.main()
