// The face's file, as fontconfig finds it.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <mutex>

#include "face_file.h"
#include "failure.h"
#include "quiet_stderr.h"

namespace text {
namespace {

// The faces we accept: Times New Roman or a face drawn to its metrics.
const char* const accepted_families[] = {"Liberation Serif", "Times New Roman", "Tinos"};

bool accepted(const FcChar8* family) {
    for (const char* name : accepted_families)
        if (std::strcmp(reinterpret_cast<const char*>(family), name) == 0) return true;
    return false;
}

}  // namespace

const char* face_looked_for() { return "Liberation Serif (or Times New Roman)"; }

// Fontconfig prints its own warnings (a home it cannot write its cache
// in): a missing face is the one line the caller prints. The window
// thread runs meanwhile: a failure of its waits for standard error.
face_file find_face_file() {
    const std::lock_guard<std::mutex> hold(stderr_lock());
    const quiet_stderr quiet;
    face_file found;
    if (!FcInit()) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Serif:style=Regular"));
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
    }
    if (match) FcPatternDestroy(match);
    FcFini();  // only the file's path is kept
    return found;
}

}  // namespace text
