// SHA-256 (FIPS 180-4) of bytes, for the journal of replacement runs: a file's content is known by
// its hash when a run is undone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kevra {

// The hash of bytes given in pieces of any length.
class TSha256 {
  public:
    TSha256();
    void Update(std::string_view bytes);
    // The 32-byte digest; the object is spent afterwards.
    std::array<std::uint8_t, 32> Final();

  private:
    void Block(const std::uint8_t* p);  // one 64-byte block into state_

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;  // bytes waiting in buffer_
    std::uint64_t length_ = 0;  // bytes hashed so far
};

// Lower-case hexadecimal SHA-256 of bytes (64 characters).
std::string Sha256Hex(std::string_view bytes);

}  // namespace kevra
