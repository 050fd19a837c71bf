#!/usr/bin/env python3
"""What the README and the guides name is there, so that they cannot drift
from the tree unseen:
- every link and picture they hold leads to a file;
- every file they name in backquotes is in the tree, or is one the build
  or a script makes (named in a CMake file or a script), or one the guide
  tells its reader to make, listed in a comment of the guide:
  <!-- new files: cocoa/ desktop_macos.cpp -->;
- every test they name by its CTest name (`acceptance.GamePlay`,
  `Judging.AWrongAnswerTakesOnePoint`) is one of this build's, where this
  build has tests of that label;
- the keys the README lists are those every zip's README.txt lists
  (packaging/how-to-play.txt).

    guides_test.py SOURCE_FOLDER CTEST BUILD_FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile

GUIDES = ["README.md", "tests/README.md", "docs/architecture.md", "docs/packaging.md", "docs/performance.md"]
LABELS = ("unit", "game", "random", "acceptance", "data", "wine", "web", "arm64", "armhf")
# What names a file: a path with a folder, or a name with one of these
# endings.
FILE_ENDINGS = (".cpp", ".h", ".c", ".py", ".sh", ".cmake", ".js", ".in", ".json", ".txt", ".md", ".html",
                ".xml", ".desktop", ".png", ".supp")
# Where the build and the scripts put what they make, and the installed
# system's folders: named, not in the tree.
MADE_PLACES = ("build", "/", "~", "http", "$")


def tree_files(source):
    listed = subprocess.run(["git", "-C", source, "ls-files"], capture_output=True, text=True)
    if listed.returncode == 0:
        return listed.stdout.split()
    return [os.path.relpath(os.path.join(top, name), source)
            for top, folders, names in os.walk(source) if ".git" not in top for name in names]


def with_folders(files):
    """The files and every folder that holds one."""
    paths = set(files)
    for path in files:
        while path:
            path = os.path.dirname(path)
            paths.add(path)
    return paths


def build_texts(source, files):
    """Everything the build and the scripts say, where what they make is
    named."""
    texts = []
    for path in files:
        if path.endswith(("CMakeLists.txt", ".cmake", ".sh", ".py", ".json", ".in")) or path.startswith("scripts/"):
            with open(os.path.join(source, path), errors="replace") as text:
                texts.append(text.read())
    return "\n".join(texts)


def names_a_file(word):
    return ("/" in word or word.endswith(FILE_ENDINGS)) and re.fullmatch(r"[\w.\-/*]+", word) is not None


def file_is_there(word, files, made):
    word = word.rstrip("/")
    if word.startswith(MADE_PLACES):
        return True
    if "*" in word:
        pattern = re.compile(re.escape(word).replace(r"\*", "[^/]*") + "$")
        return any(pattern.search(path) for path in files) or word.split("/")[-1].split("*")[0] in made
    if any(path == word or path.endswith("/" + word) for path in files):
        return True
    return "/" not in word and word in made


def test_names(ctest, build):
    """This build's tests, as ctest -N lists them: from a copy of the build's
    test files (each folder's CTestTestfile.cmake, down its subdirs), since
    ctest writes its log beside them, and the log there is the run's own."""
    with tempfile.TemporaryDirectory() as copy:
        folders = ["."]
        while folders:
            folder = folders.pop()
            with open(os.path.join(build, folder, "CTestTestfile.cmake")) as text:
                listing = text.read()
            os.makedirs(os.path.join(copy, folder), exist_ok=True)
            with open(os.path.join(copy, folder, "CTestTestfile.cmake"), "w") as text:
                text.write(listing)
            folders += [os.path.join(folder, sub) for sub in re.findall(r'^subdirs\("([^"]+)"\)', listing, re.M)]
        listed = subprocess.run([ctest, "-N"], cwd=copy, capture_output=True, text=True, check=True)
    return set(re.findall(r"Test\s+#\d+: (\S+)", listed.stdout))


def names_a_test(word):
    return (re.fullmatch(r"(%s)\.\w+" % "|".join(LABELS), word) is not None
            or re.fullmatch(r"[A-Z]\w*\.[A-Z]\w*", word) is not None)


def faults_of(guide, text, files, made, tests):
    faults = []
    folder = os.path.dirname(guide)
    new_files = set(" ".join(re.findall(r"<!-- new files: (.*?) -->", text)).split())
    for target in re.findall(r"\]\(([^)#\s]+)\)", text):
        if not target.startswith("http") and os.path.normpath(os.path.join(folder, target)) not in files:
            faults.append(f"{guide}: the link to {target} leads nowhere")
    for quoted in re.findall(r"`([^`\n]+)`", text):
        word = quoted.split()[0] if quoted.split() else ""
        if word.startswith("../"):
            word = os.path.normpath(os.path.join(folder, word))
        if names_a_test(word):
            label = word.split(".")[0]
            has_label = label not in LABELS or any(test.startswith(label + ".") for test in tests)
            # A name the CMake files make for every label, such as
            # ${label}.suite where a label's tests cannot run.
            made_for_labels = re.search(r"\}\." + re.escape(word.split(".", 1)[1]) + r"\b", made)
            if has_label and word not in tests and not made_for_labels and not file_is_there(word, files, made):
                faults.append(f"{guide}: no test is named {word}")
        elif names_a_file(word) and word not in new_files and not file_is_there(word, files, made):
            faults.append(f"{guide}: {word} is neither in the tree nor made by the build")
    return faults


def keys_fault(source):
    with open(os.path.join(source, "packaging/how-to-play.txt")) as text:
        keys = text.read().strip()
    with open(os.path.join(source, "README.md")) as text:
        blocks = re.findall(r"```\n(.*?)```", text.read(), re.S)
    if not any(block.strip() == keys for block in blocks):
        return ["README.md: its keys are not those of packaging/how-to-play.txt, word for word"]
    return []


def main():
    source, ctest, build = sys.argv[1:4]
    files = tree_files(source)
    made = build_texts(source, files)
    tests = test_names(ctest, build)
    paths = with_folders(files)
    faults = keys_fault(source)
    for guide in GUIDES:
        path = os.path.join(source, guide)
        if not os.path.exists(path):
            faults.append(f"{guide} is missing")
            continue
        with open(path) as text:
            faults += faults_of(guide, text.read(), paths, made, tests)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(GUIDES)} guides: every link, file and test they name is there; the README's keys are the zips'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
