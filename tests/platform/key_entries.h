// The queue entries of a special key, as tests compare them.
#pragma once

#include <vector>

#include "special_keys.h"

inline std::vector<int> entries_of(special_keys::key k) {
    int out[2];
    return std::vector<int>(out, out + special_keys::entries(k, out));
}
