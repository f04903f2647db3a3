#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vendrel::test {

// The exact product of signed 64-bit factors as decimal text, computed digit
// by digit on decimal strings: slow, simple, and independent of the library's
// own wide arithmetic, so tests and fuzzers can check it.
inline std::string DecimalProduct(std::initializer_list<std::int64_t> factors)
{
    std::string digits = "1"; // least significant digit first
    bool negative = false;
    for (const std::int64_t factor : factors) {
        negative = negative != (factor < 0);
        // The magnitude's digits, least significant first; INT64_MIN included.
        std::string other;
        std::uint64_t magnitude =
            factor < 0 ? 0 - static_cast<std::uint64_t>(factor) : static_cast<std::uint64_t>(factor);
        do {
            other += static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);

        std::string product(digits.size() + other.size(), 0);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            int carry = 0;
            for (std::size_t j = 0; j < other.size() || carry != 0; ++j) {
                const int current =
                    product[i + j] + carry + (j < other.size() ? (digits[i] - '0') * (other[j] - '0') : 0);
                product[i + j] = static_cast<char>(current % 10);
                carry = current / 10;
            }
        }
        for (char& digit : product) {
            digit = static_cast<char>(digit + '0');
        }
        while (product.size() > 1 && product.back() == '0') {
            product.pop_back();
        }
        digits = product;
    }
    const bool zero = digits == "0";
    std::string text(digits.rbegin(), digits.rend());
    return negative && !zero ? "-" + text : text;
}

} // namespace vendrel::test
