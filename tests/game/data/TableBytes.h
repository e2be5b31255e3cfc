#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace GameTest {

// Table files written by hand, little-endian, so the tests do not trust the code they check.
inline void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void PutF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    PutI32(out, static_cast<std::int32_t>(u));
}

// Rows with the given ids; effect = id / 100, cost = id * 10, multipliers 1 + id / 1000.
inline std::vector<std::uint8_t> PowerBytes(std::initializer_list<int> ids) {
    std::vector<std::uint8_t> out;
    PutI32(out, static_cast<std::int32_t>(ids.size()));
    for (int id : ids) {
        PutI32(out, id);
        PutF32(out, id / 100.0f);
        PutI32(out, id * 10);
        PutF32(out, 1 + id / 1000.0f);
        PutF32(out, 1 + id / 500.0f);
    }
    return out;
}
inline std::vector<std::uint8_t> ThreeColumnBytes(std::initializer_list<int> ids) {
    std::vector<std::uint8_t> out;
    PutI32(out, static_cast<std::int32_t>(ids.size()));
    for (int id : ids) {
        PutI32(out, id);
        PutF32(out, id / 100.0f);
        PutI32(out, id * 10);
    }
    return out;
}

} // namespace GameTest
