// No face's file: the piece of a backend that has no system to find one on
// yet (the template). Its program ends at the face's check, should it get
// that far, with the line saying so.
#include "face_file.h"

namespace text {

face_file find_face_file() { return {}; }

const char* face_looked_for() { return "a face's file, which this backend does not look for"; }

const char* face_missing_remedy() { return "give the backend a face piece (src/platform/pieces/)"; }
const char* face_damaged_remedy() { return face_missing_remedy(); }

}  // namespace text
