#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4), for identifiers that must not let anyone recover what they came from (the
// device id from the machine id, the analytics' device field from the device id).
std::array<std::uint8_t, 32> Sha256(std::string_view data);
// The first `bytes` bytes of the digest (at most 32) as lower-case hex digits.
std::string Sha256Hex(std::string_view data, std::size_t bytes = 32);

} // namespace engine
