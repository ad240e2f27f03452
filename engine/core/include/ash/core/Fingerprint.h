#pragma once
// FNV-1a over 64 bits: a quick fingerprint of some bytes (what a cache holds, a file's checksum),
// not a hash to trust against anyone who chooses the bytes.
#include <cstddef>
#include <cstdint>

namespace ash {

class Fingerprint {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * kPrime;
    }
    // A value's bytes as it lies in memory (this machine's byte order: for keys that stay here).
    template <class T>
    void raw(const T& v) {
        bytes(&v, sizeof v);
    }
    // A whole number by its eight bytes from the lowest, the same on every machine (for what is
    // written to files).
    void integer(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((v >> (i * 8)) & 0xff)) * kPrime;
    }
    std::uint64_t value() const { return h_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace ash
