// The face piece of a test that opens faces of its own: open_face finds the
// file the test last named in test_face::path. Included by one file of each
// test program, which links no other face piece.
#pragma once

#include <string>

#include "face_file.h"
#include "text.h"

namespace test_face {
inline std::string path;  // the file the next open_face finds
}  // namespace test_face

namespace text {
face_file find_face_file() {
    face_file file;
    file.path = test_face::path;
    return file;
}
const char* face_looked_for() { return "the test's face"; }
const char* face_missing_remedy() { return "name the test's face"; }
const char* face_damaged_remedy() { return "make the test's faces again"; }
}  // namespace text
