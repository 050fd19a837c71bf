// A face file, whatever its bytes: the face check gives one line or a face
// that draws the game's texts at every size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "face_file.h"
#include "text.h"

namespace {
std::vector<unsigned char> bytes;
}  // namespace

// The face piece of this fuzzer: the input, as a file read into memory.
namespace text {
face_file find_face_file() {
    face_file file;
    file.path = "the fuzzer's input";
    file.contents = bytes;
    return file;
}
const char* face_looked_for() { return "the fuzzer's input"; }
const char* face_missing_remedy() { return "give the fuzzer a face"; }
const char* face_damaged_remedy() { return "give the fuzzer a face"; }
}  // namespace text

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;  // an empty file is not found, not opened
    bytes.assign(data, data + size);
    const std::string failure = text::open_face();
    if (failure.empty()) {
        std::vector<std::uint8_t> coverage;
        for (int size_of_text = 3; size_of_text <= 5; ++size_of_text)
            for (const char* s : {"1.Start", "Ai pierdut.", "\xE3\xEE\xBA\xFE", "0123456789"}) {
                const int width = text::render(size_of_text, s, coverage);
                if (width < 0 || coverage.size() != static_cast<std::size_t>(width) * text::cell_of(size_of_text).height)
                    std::abort();
            }
    } else if (failure.find('\n') != std::string::npos) {
        std::abort();  // one line
    }
    text::close_face();
    return 0;
}
