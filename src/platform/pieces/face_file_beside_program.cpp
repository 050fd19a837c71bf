// The face's file on Windows: the face comes with the program, in
// its folder, wherever that folder is (never through a path of another
// system's).
#include <windows.h>

#include <cstdio>

#include "face_file.h"
#include "face_names.h"

namespace text {
namespace {

#define ZV_WIDE(text) L##text
#define ZV_WIDEN(text) ZV_WIDE(text)
constexpr wchar_t face_file_name[] = ZV_WIDEN(ZV_FACE_FILE_NAME);

// The folder of the running program, with its final backslash.
std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::string utf8_of(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string converted(size - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

// The file read whole, or nothing when it is empty or cannot be read.
std::vector<unsigned char> contents_of(const std::wstring& path) {
    std::vector<unsigned char> contents;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return contents;
    unsigned char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        contents.insert(contents.end(), block, block + got);
    const bool read_whole = !std::ferror(file);
    std::fclose(file);
    if (!read_whole) contents.clear();
    return contents;
}

}  // namespace

const char* face_looked_for() { return ZV_FACE_BESIDE_LOOKED_FOR; }

const char* face_missing_remedy() { return ZV_FACE_BESIDE_MISSING; }
const char* face_damaged_remedy() { return face_missing_remedy(); }

// A file that is there but empty or unreadable is named, as a damaged face.
face_file find_face_file() {
    face_file found;
    const std::wstring folder = program_folder();
    if (folder.empty()) return found;
    const std::wstring path = folder + face_file_name;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return found;
    found.path = utf8_of(path);
    found.contents = contents_of(path);
    return found;
}

}  // namespace text
