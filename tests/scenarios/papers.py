"""The papers that go with the game: the icons it is drawn with, and what a
zip of it (the Windows program, the web page) holds under its one top
folder, texts with Windows line endings, and the licences of what it
holds."""
import os
import re
import zipfile

import face

# The icons' folder in the source tree (scripts/make_icons.py draws them).
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "icons")

# Every zip's texts: the README and the licences of the game and of its
# face (named as the build of the zip names it).
COMMON_PAPERS = {"README.txt", "LICENSE.txt"}


class ZipPapers:
    """For test cases of a zip (self.zip_path()): the files it should hold."""

    def zip_path(self):
        raise NotImplementedError

    def files(self):
        """The zip's files by name, under its one top folder, which is named as the zip."""
        path = self.zip_path()
        with zipfile.ZipFile(path) as z:
            entries = {n: z.read(n) for n in z.namelist() if not n.endswith("/")}
        self.assertEqual({n.split("/")[0] for n in entries}, {os.path.basename(path)[:-len(".zip")]})
        return {n.split("/", 1)[1]: data for n, data in entries.items()}

    def assert_papers(self, expected):
        files = self.files()
        face_licence = face.named_beside(self.zip_path())["licence_file_name"]
        self.assertEqual(set(files), expected | COMMON_PAPERS | {face_licence})
        for name in files:
            if name.endswith(".txt"):
                self.assertIsNone(re.search(rb"(?<!\r)\n", files[name]), name + " has a line ending without CR")
        self.assertIn(b"MIT License", files["LICENSE.txt"])
        terms = files[face_licence]
        # The face's copyright and its licence whole, from the preamble to
        # the disclaimer's last words.
        self.assertIn(b"Copyright (c) 2012 Red Hat, Inc. with Reserved Font Name Liberation.", terms)
        self.assertIn(b"SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007\r\n\r\nPREAMBLE", terms)
        self.assertTrue(terms.endswith(b"DEALINGS IN THE FONT SOFTWARE.\r\n"), terms[-80:])
        self.assertIn(b"Portions of this software are copyright (C) 2022 The FreeType Project",
                      files["README.txt"])
        return files
