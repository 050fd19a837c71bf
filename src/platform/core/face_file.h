// face_file.h - where the text face's file is.
//
// face_file_fontconfig.cpp asks fontconfig, which knows the fonts of the
// system wherever it runs; a system that keeps the face elsewhere brings a
// file of its own.
#pragma once

#include <string>

namespace text {

struct face_file {
    std::string path;  // empty when no accepted face was found
    int index = 0;     // the face within the file
};

// Liberation Serif, or another face drawn to Times New Roman's metrics.
face_file find_face_file();

}  // namespace text
