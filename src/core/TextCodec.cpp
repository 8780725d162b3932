/*
 * Converts text between UTF-16 and UTF-8 or ISO 8859-1. No conversion reports an error: what
 * cannot be carried over is replaced, so a round trip need not give back the input.
 */
#include "core/TextCodec.h"

#include "platform/Utf8Path.h"

namespace kalvent {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra ++i skips the low
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // This default stands for a byte that cannot start a sequence, such as a stray 0x80: one
        // U+FFFD, one byte consumed.
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text keeps U+FFFD and gives up only its first
            // byte, so E2 82 at the end yields two replacements.
            if (i + len > text.size()) {
                len = 1;
            } else {
                // The mask keeps the lead byte's payload. For E2 82 AC it is 0x0F: 2, then 0x82,
                // then 0x20AC, the euro sign.
                c = b & (0xFF >> (len + 1));
                for (std::size_t k = 1; k < len; ++k) {
                    auto cb = static_cast<unsigned char>(text[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        // Only the bytes before the offending one are consumed, so that one is
                        // read again as a start: E2 41 gives U+FFFD and 'A'.
                        len = k;
                        break;
                    }
                    c = (c << 6) | (cb & 0x3F);
                }
            }
        }
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += u'\uFFFD';
        }
        i += len;
    }
    return out;
}

std::string ToLatin1(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // This goes by UTF-16 unit, so a surrogate pair becomes two question marks.
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

std::u16string FromLatin1(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        // Where char is signed, a direct cast would turn 0xE4 into U+FFE4 instead of U+00E4.
        out += static_cast<char16_t>(static_cast<unsigned char>(b));
    }
    return out;
}

std::u16string PathText(const std::filesystem::path& path) {
    // Bytes that are no UTF-8 (a POSIX name from another encoding) are shown replaced.
    return FromUtf8(PathToUtf8(path));
}

}  // namespace kalvent
