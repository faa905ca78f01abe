#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// Builds the bytes of a PLY file: header text, then binary values in either byte order.
class PlyBytes
{
  public:
    explicit PlyBytes(bool bigEndian = false) : bigEndian_(bigEndian) {}

    PlyBytes& text(const std::string& s)
    {
        bytes_ += s;
        return *this;
    }
    template <typename T> PlyBytes& put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        if (bigEndian_)
            std::reverse(raw, raw + sizeof(T));
        bytes_.append(raw, sizeof(T));
        return *this;
    }
    PlyBytes& f(float v) { return put(v); }
    PlyBytes& i(std::int32_t v) { return put(v); }
    PlyBytes& u8(std::uint8_t v) { return put(v); }

    const std::string& str() const { return bytes_; }

  private:
    bool bigEndian_;
    std::string bytes_;
};
