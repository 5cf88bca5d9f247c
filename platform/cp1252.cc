/*
 * Converts text between UTF-8 and the Windows-1252 code page, and lowers the case of Windows-1252
 * text. Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Only bytes 0x80 to 0x9F
 * go through the kAlti table, in both directions.
 */
#include "platform/cp1252.h"

#include <cstdio>
#include <stdexcept>

#include "platform/utf8.h"

namespace scenario {
namespace {

// Code points of bytes 0x80 to 0x9F; 0 where the byte is unassigned.
constexpr char32_t kAlti[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A code point in the table is found by linear search; any other code point throws, with its U+
// number in the message.
unsigned char byte_di(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kAlti[i] != 0 && kAlti[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  char codice[16];
  std::snprintf(codice, sizeof codice, "U+%04lX", static_cast<unsigned long>(c));
  throw std::invalid_argument("carattere " + std::string(codice) + " non rappresentabile in Windows-1252");
}

}  // namespace

std::string utf8_in_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const carattere_utf8 c = leggi_utf8(utf8, i);
    // Malformed UTF-8 throws with leggi_utf8's own message.
    if (c.errore) throw std::invalid_argument(c.errore);
    out += static_cast<char>(byte_di(c.c));
    i += c.byte;
  }
  return out;
}

std::string cp1252_in_utf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    const unsigned char b = static_cast<unsigned char>(ch);
    char32_t c = b;
    // An unassigned byte becomes U+FFFD, so this direction never throws.
    if (b >= 0x80 && b < 0xA0) c = kAlti[b - 0x80] != 0 ? kAlti[b - 0x80] : 0xFFFD;
    metti_utf8(out, c);
  }
  return out;
}

std::string cp1252_minuscole(std::string_view ansi) {
  std::string out(ansi);
  for (char& ch : out) {
    const unsigned char b = static_cast<unsigned char>(ch);
    unsigned char m = b;
    // Letters move up by 0x20, as 'Q' (0x51) to 'q' (0x71) or 0xC9 to 0xE9; 0xD7 in that range is
    // left as it is.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      m = static_cast<unsigned char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {
      m = static_cast<unsigned char>(b + 0x10);
    } else if (b == 0x9F) {
      m = 0xFF;
    }
    ch = static_cast<char>(m);
  }
  return out;
}

}  // namespace scenario
