// face_file.h - where the text face's file is: a system piece that each
// backend brings (pieces/face_file_fontconfig.cpp, which asks fontconfig;
// pieces/face_file_beside_program.cpp, the file that comes with the
// program on Windows; web/face_file_in_page.cpp.in, the bytes built into
// the page; pieces/face_file_none.cpp, none, for a backend that looks for
// none yet).
#pragma once

#include <string>
#include <vector>

namespace text {

struct face_file {
    std::string path;  // empty when no face file was found
    int index = 0;     // the face within the file
    // The file read whole, where FreeType cannot open it by its name
    // (Windows: a folder named outside the ANSI code page); else empty.
    std::vector<unsigned char> contents;
};

// The face the top CMakeLists.txt names (ZORVANTA_FACE), or another of its
// families there.
face_file find_face_file();

// What find_face_file looks for, as a failure names it.
const char* face_looked_for();

// What the player can do about a face not found, or found damaged: the
// end of the failure's line.
const char* face_missing_remedy();
const char* face_damaged_remedy();

}  // namespace text
