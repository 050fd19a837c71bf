"""The face as the build names it: the top CMakeLists.txt writes its file,
family and the failures that name it into face.json, in the build folder
beside the program (and beside the Windows zip)."""
import json
import os


def named_beside(path):
    """The build's face.json in the folder of path (a program, a zip)."""
    with open(os.path.join(os.path.dirname(path), "face.json")) as f:
        return json.load(f)
