#pragma once

#include <cstddef>
#include <string_view>

namespace vendrel::calc {

// A string literal written in UTF-8 in the source and turned into its
// Windows-1251 bytes at compile time, so the Russian texts stay readable where
// they are written. The texts of this program use ASCII and the Russian
// alphabet only; any other character is a compile-time error.
template <std::size_t Capacity> class AnsiLiteral {
public:
    consteval explicit AnsiLiteral(const char (&utf8)[Capacity])
    {
        std::size_t in = 0;
        while (in + 1 < Capacity) {
            const auto lead = static_cast<unsigned char>(utf8[in]);
            if (lead < 0x80) {
                bytes_[size_++] = static_cast<char>(lead);
                in += 1;
                continue;
            }
            if ((lead & 0xE0) != 0xC0 || in + 2 >= Capacity) {
                throw "AnsiLiteral: only ASCII and two-byte Cyrillic UTF-8 sequences are supported";
            }
            const auto trail = static_cast<unsigned char>(utf8[in + 1]);
            if ((trail & 0xC0) != 0x80) {
                throw "AnsiLiteral: malformed UTF-8";
            }
            const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
            bytes_[size_++] = static_cast<char>(ToWindows1251(codePoint));
            in += 2;
        }
    }

    constexpr std::string_view view() const { return {bytes_, size_}; }
    constexpr operator std::string_view() const { return view(); } // NOLINT(google-explicit-constructor)

private:
    static consteval unsigned ToWindows1251(unsigned codePoint)
    {
        if (codePoint >= 0x0410 && codePoint <= 0x044F) { // А..я
            return codePoint - 0x0410 + 0xC0;
        }
        if (codePoint == 0x0401) { // Ё
            return 0xA8;
        }
        if (codePoint == 0x0451) { // ё
            return 0xB8;
        }
        throw "AnsiLiteral: character outside ASCII and the Russian alphabet";
    }

    char bytes_[Capacity]{};
    std::size_t size_ = 0;
};

} // namespace vendrel::calc
