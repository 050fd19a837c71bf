// input.h - a fuzzer's input taken apart: numbers and text drawn from the
// front of the bytes, zeros once they run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class input {
public:
    input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }

    template <class T>
    T take() {
        T value{};
        const std::size_t n = size_ < sizeof value ? size_ : sizeof value;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    // Up to most bytes, as text (which may hold anything, a zero included).
    std::string text(std::size_t most) {
        const std::size_t n = size_ < most ? size_ : most;
        std::string s(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};
