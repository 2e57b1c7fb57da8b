// Byte strings built field by field, little-endian, for file fixtures.
#ifndef TESTS_SUPPORT_BYTES_H
#define TESTS_SUPPORT_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zqtest {

// The appending methods return the string itself, so a fixture can be one chain: u8(66).u16(258)
// stores 66, 2, 1.
struct Bytes : std::vector<uint8_t> {
    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> list) : std::vector<uint8_t>(list) {}

    // Keeps the low 8 bits only, which the wider methods rely on when they pass a shifted value.
    Bytes& u8(uint32_t value) { push_back((uint8_t)value); return *this; }
    Bytes& u16(uint32_t value) { u8(value); return u8(value >> 8); }
    Bytes& u32(uint32_t value) { u16(value); return u16(value >> 16); }
    // The bit pattern is kept, so -1 is stored as four bytes of 255.
    Bytes& i32(int32_t value) { return u32((uint32_t)value); }
    Bytes& text(std::string_view chars)
    {
        for (char c : chars)
            push_back((uint8_t)c);
        return *this;
    }
    Bytes& fill(size_t count, uint8_t value) { insert(end(), count, value); return *this; }
    Bytes& append(const std::vector<uint8_t>& more)
    {
        for (uint8_t byte : more)
            push_back(byte);
        return *this;
    }

    // Nothing checks the range: offset + 1 must be below size(), and for u32At offset + 3.
    uint16_t u16At(size_t offset) const { return (uint16_t)((*this)[offset] | (*this)[offset + 1] << 8); }
    uint32_t u32At(size_t offset) const { return (uint32_t)u16At(offset) | (uint32_t)u16At(offset + 2) << 16; }
};

}  // namespace zqtest

#endif  // TESTS_SUPPORT_BYTES_H
