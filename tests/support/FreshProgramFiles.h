/*
 * Builds the text of two kinds of program file in memory, each as one string of fixed-width fields
 * without separators, so a field is found by its offset alone. Both builders write numbers through
 * Nibbles and end with the same block of names.
 */
#pragma once

#include <cstdint>
#include <string>

namespace kalvent::test {

// Fresh program files built straight from the file format description, independently of the
// image code: nibble characters "0".."?" most significant first.
inline std::string Nibbles(unsigned value, int digits) {
    std::string s;
    // Values above 9 run on past '9' in ASCII, so Nibbles(0xC3, 2) gives "<3".
    for (int k = digits - 1; k >= 0; --k)
        s += static_cast<char>('0' + ((value >> (4 * k)) & 0xF));
    return s;
}

inline std::string FreshNames() {
    std::string names;
    for (int p = 0; p < 100; ++p)
        names += "***                      ";
    return names;
}

inline std::string FreshLargeFile() {
    std::string f;
    for (int p = 0; p < 100; ++p)
        f += Nibbles(1, 4) + Nibbles(static_cast<unsigned>(p), 4) + "00000000";
    for (int k = 0; k < 2025; ++k)
        f += k < 100 ? Nibbles(static_cast<unsigned>(k), 4) : "55::";
    for (int k = 0; k < 2025; ++k)
        f += (k < 100 ? Nibbles(static_cast<unsigned>(k), 2) : "<3") + std::string(22, '0');
    return f + FreshNames();
}

// Program 99 preset of a Toka 2700 of the given installation type.
inline std::string FreshSmallFile(int type) {
    unsigned heat = (type & 7) == 1 ? 3 : 5;
    const unsigned rows[4][3] = {{heat, 20, 50}, {9, 5, 0}, {heat, 15, 50}, {1, 20, 80}};
    unsigned sum = 0;
    std::string steps99;
    for (const auto& r : rows) {
        unsigned bytes[8] = {r[0], r[1], 0, r[2], 0, 0, 0, 0x80};
        for (unsigned b : bytes) {
            steps99 += Nibbles(b, 2);
            sum += b;
        }
    }
    steps99 += std::string(5 * 16, '0');
    // Both check bytes are taken modulo 256: with heat 3 the rows add up to 768, so both are 0;
    // with heat 5 they add up to 772, giving 4 and 252.
    sum &= 0xFF;
    std::string f;
    for (int p = 0; p < 99; ++p)
        f += "00000000";
    f += "0000" + Nibbles(sum, 2) + Nibbles((256 - sum) & 0xFF, 2);
    f += std::string(99 * 9 * 16, '0') + steps99;
    // 100 heads of 8 characters and 100 step blocks of 144 make 15200; zeros fill up to 58300,
    // where the names start.
    f += std::string(58300 - 15200, '0');
    return f + FreshNames();
}

}  // namespace kalvent::test
