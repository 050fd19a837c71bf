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

// The places the face is installed in (ZORVANTA_FACE_FILES), first first.
const char* const face_files[] = {ZV_FACE_FILES};

// A file of the face's name in one of fontconfig's folders: with
// only_at the path it must have, else in any. Else empty.
std::string face_file_in_font_folders(const char* only_at) {
    FcStrList* folders = FcConfigGetFontDirs(nullptr);
    if (!folders) return {};
    std::string found;
    while (const FcChar8* folder = FcStrListNext(folders)) {
        const std::string path = std::string(reinterpret_cast<const char*>(folder)) + "/" ZV_FACE_FILE_NAME;
        if ((!only_at || path == only_at) && access(path.c_str(), F_OK) == 0) {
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
        found.path = face_file_in_font_folders(nullptr);
    }
    if (match) FcPatternDestroy(match);
    return found;
}

}  // namespace

const char* face_looked_for() { return ZV_FACE_FONTCONFIG_LOOKED_FOR; }

const char* face_missing_remedy() { return ZV_FACE_FONTCONFIG_MISSING; }
const char* face_damaged_remedy() { return ZV_FACE_FONTCONFIG_DAMAGED; }

// The face in the first of its places that fontconfig's folders hold: the
// face the Windows zip and the page carry, so that every system draws the
// same pixels whatever other faces of the family it has (fontconfig would
// pick another package's copy of the family, which may draw otherwise).
// Fontconfig prints its own warnings (a home it cannot write its cache
// in): a missing face is the one line the caller prints.
face_file find_face_file() {
    const quiet_stderr quiet;
    face_file found;
    if (!FcInit()) return found;
    for (const char* place : face_files) {
        found.path = face_file_in_font_folders(place);
        if (!found.path.empty()) break;
    }
    if (found.path.empty()) found = face_of_the_family();
    FcFini();  // only the file's path is kept
    return found;
}

}  // namespace text
