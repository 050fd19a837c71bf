// The face's file, as fontconfig finds it.
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "face_file.h"
#include "face_names.h"
#include "quiet_stderr.h"

namespace text {
namespace {

// The faces we accept (ZORVANTA_FACE_FAMILIES): Times New Roman or a face
// drawn to its metrics.
const char* const accepted_families[] = {ZV_FACE_FAMILIES};

bool accepted(const FcChar8* family) {
    for (const char* name : accepted_families)
        if (std::strcmp(reinterpret_cast<const char*>(family), name) == 0) return true;
    return false;
}

// A file of the face's name (ZORVANTA_FACE) in one of fontconfig's
// folders: with only_its_own, only in the folder the build names, else in
// any. Else empty.
std::string face_file_in_font_folders(bool only_its_own) {
    FcStrList* folders = FcConfigGetFontDirs(nullptr);
    if (!folders) return {};
    std::string found;
    while (const FcChar8* folder = FcStrListNext(folders)) {
        const std::string path = std::string(reinterpret_cast<const char*>(folder)) + "/" ZV_FACE_FILE_NAME;
        if ((!only_its_own || path == ZV_FACE_FILE) && access(path.c_str(), F_OK) == 0) {
            found = path;
            break;
        }
    }
    FcStrListDone(folders);
    return found;
}

// The family's face fontconfig finds; else a file of the face's name in
// any of its folders, though fontconfig did not take it in (a file cut
// short does not open for it): named, so that the failure says which file
// is damaged.
face_file face_of_the_family() {
    face_file found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(ZV_FACE_FAMILY ":style=Regular"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && accepted(family)) {
        found.path = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    } else {
        found.path = face_file_in_font_folders(false);
    }
    if (match) FcPatternDestroy(match);
    return found;
}

}  // namespace

const char* face_looked_for() { return ZV_FACE_FONTCONFIG_LOOKED_FOR; }

const char* face_missing_remedy() { return ZV_FACE_FONTCONFIG_MISSING; }
const char* face_damaged_remedy() { return ZV_FACE_FONTCONFIG_DAMAGED; }

// The face the build names first, where fontconfig's folders hold it: the
// file the Windows zip and the page carry, so that every system draws the
// same pixels whatever other faces of the family it has (fontconfig would
// pick another package's copy of the family, which draws a little
// otherwise). Fontconfig prints its own warnings (a home it cannot write
// its cache in): a missing face is the one line the caller prints.
face_file find_face_file() {
    const quiet_stderr quiet;
    face_file found;
    if (!FcInit()) return found;
    found.path = face_file_in_font_folders(true);
    if (found.path.empty()) found = face_of_the_family();
    FcFini();  // only the file's path is kept
    return found;
}

}  // namespace text
