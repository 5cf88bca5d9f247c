// UTF-8, decoded and encoded in one place: the strict reading that refuses
// what a byte-wise check would let through (longer forms, surrogates, code
// points past U+10FFFF), and the walk by characters that an editor's column
// needs.
#ifndef PLATFORM_UTF8_H_
#define PLATFORM_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace scenario {

// How many bytes the sequence that starts with `b` claims: 1 for ASCII, a
// continuation byte or a byte no sequence starts with.
std::size_t byte_sequenza_utf8(unsigned char b);

// One character read strictly at byte `i` of `s`.
struct carattere_utf8 {
  char32_t c = 0;
  std::size_t byte = 1;      // how many bytes it takes (valid or not: 1 for a bad lead byte)
  const char* errore = nullptr;  // nullptr when valid; else what is wrong
};
carattere_utf8 leggi_utf8(std::string_view s, std::size_t i);

// Appends `c` in UTF-8 (1 to 4 bytes).
void metti_utf8(std::string& s, char32_t c);

// How many characters a UTF-8 text holds (its bytes that are not
// continuation bytes).
std::size_t caratteri_utf8(std::string_view s);

// The byte where character `n` (from 0) of a UTF-8 text starts; the text's
// size past its end.
std::size_t byte_del_carattere(std::string_view s, std::size_t n);

}  // namespace scenario

#endif  // PLATFORM_UTF8_H_
