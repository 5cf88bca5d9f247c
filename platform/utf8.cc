/*
 * Reads and writes UTF-8 one code point at a time, and counts and walks a text by characters,
 * taking each byte that is not 10xxxxxx as the start of one. leggi_utf8 checks the structure first
 * and the value limits after it, and metti_utf8 writes the shortest form by the same thresholds.
 */
#include "platform/utf8.h"

namespace scenario {

std::size_t byte_sequenza_utf8(unsigned char b) { return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

carattere_utf8 leggi_utf8(std::string_view s, std::size_t i) {
  carattere_utf8 r;
  // `i` must be below s.size(). A structural error leaves `byte` at 1, while a value error further
  // down keeps the whole sequence's length.
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t seguenti;
  if (b < 0x80) {
    r.c = b;
    return r;
  } else if ((b & 0xE0) == 0xC0) {
    r.c = b & 0x1F;
    seguenti = 1;
  } else if ((b & 0xF0) == 0xE0) {
    r.c = b & 0x0F;
    seguenti = 2;
  } else if ((b & 0xF8) == 0xF0) {
    r.c = b & 0x07;
    seguenti = 3;
  } else {
    r.errore = "UTF-8 non valido";
    return r;
  }
  // The last continuation byte sits at i + seguenti: for C3 A9 at i 0 of a 2-byte text, 0 + 1 < 2
  // passes.
  if (i + seguenti >= s.size()) {
    r.errore = "UTF-8 troncato";
    return r;
  }
  for (std::size_t k = 1; k <= seguenti; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      r.errore = "UTF-8 non valido";
      return r;
    }
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    r.c = (r.c << 6) | (t & 0x3F);
  }
  r.byte = 1 + seguenti;
  // One character has one spelling: a longer form (C0 AF for "/", C0 80
  // for NUL) would pass a check made on the bytes.
  constexpr char32_t kMinimo[] = {0, 0x80, 0x800, 0x10000};
  if (r.c < kMinimo[seguenti]) r.errore = "UTF-8 non valido: forma troppo lunga";
  else if (r.c >= 0xD800 && r.c <= 0xDFFF) r.errore = "UTF-8 non valido: surrogato UTF-16";
  else if (r.c > 0x10FFFF) r.errore = "UTF-8 non valido: oltre U+10FFFF";
  return r;
}

void metti_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t caratteri_utf8(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::size_t byte_del_carattere(std::string_view s, std::size_t n) {
  std::size_t b = 0;
  // Each round steps one byte, then past that byte's continuation bytes: in "aéb", n 2 reaches 1
  // and then 3, the start of "b".
  for (; b < s.size() && n > 0; --n) {
    ++b;
    while (b < s.size() && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80) ++b;
  }
  return b;
}

}  // namespace scenario
