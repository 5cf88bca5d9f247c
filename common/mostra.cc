#include "common/mostra.h"

namespace scenario {
namespace {

bool di_controllo(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// ASCII that is shown as it is.
bool semplice(char c) { return static_cast<unsigned char>(c) < 0x80 && !di_controllo(static_cast<unsigned char>(c)); }

void metti_escape(std::string& s, unsigned char c) {
  constexpr char kCifre[] = "0123456789abcdef";
  s += "\\x";
  // High nibble first, then the low one: byte 0x1B gives \x1b.
  s += kCifre[c >> 4];
  s += kCifre[c & 0xF];
}

void metti_escape_unicode(std::string& s, char32_t c, std::string_view barra = "\\") {
  constexpr char kCifre[] = "0123456789abcdef";
  s += barra;
  s += 'u';
  for (int k = 12; k >= 0; k -= 4) s += kCifre[(c >> k) & 0xF];
}

// `t` with its control characters, and the invisible ones that turn a
// line's direction, as escapes; a line break kept as it is when `a_capo`.
void metti_mostrabile(std::string& fuori, std::string_view t, bool a_capo) {
  std::size_t i = 0;
  while (i < t.size()) {
    // Printable ASCII and tabs, most of any text, go across as a run.
    std::size_t j = i;
    while (j < t.size() && semplice(t[j])) ++j;
    fuori.append(t, i, j - i);
    if (j == t.size()) return;
    i = j;
    const auto c = static_cast<unsigned char>(t[i]);
    char32_t punto = 0;
    // This check comes before the byte test because the lead bytes 0xC2, 0xD8 and 0xE2 are no
    // controls by di_controllo and would otherwise be copied raw.
    if (const std::size_t l = controllo_unicode(t, i, punto); l > 0) {
      metti_escape_unicode(fuori, punto);
      i += l;
      continue;
    }
    // Bytes from 0x80 up are no controls here, so other UTF-8 sequences, and one cut short such as
    // E2 80 at the end, pass through byte by byte.
    if ((a_capo && c == '\n') || !di_controllo(c)) {
      fuori += static_cast<char>(c);
    } else {
      metti_escape(fuori, c);
    }
    ++i;
  }
}

class buffer_mostrabile : public std::streambuf {
 public:
  explicit buffer_mostrabile(std::ostream& d) : d_(d) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // This path sees one byte at a time, so only the \xHH escapes apply here, with the line break
    // always kept.
    const auto b = static_cast<unsigned char>(traits_type::to_char_type(c));
    if (b == '\n' || !di_controllo(b)) {
      d_.put(static_cast<char>(b));
    } else {
      std::string s;
      metti_escape(s, b);
      d_.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    return d_ ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::string fuori;
    fuori.reserve(static_cast<std::size_t>(n));
    // The whole write is escaped at once with a_capo set, so line breaks survive.
    metti_mostrabile(fuori, std::string_view(s, static_cast<std::size_t>(n)), true);
    d_.write(fuori.data(), static_cast<std::streamsize>(fuori.size()));
    // The count returned is the input's, not that of the longer escaped text.
    return d_ ? n : 0;
  }
  int sync() override {
    d_.flush();
    return d_ ? 0 : -1;
  }

 private:
  std::ostream& d_;
};

}  // namespace

std::string mostrabile(std::string_view testo) {
  std::string s;
  s.reserve(testo.size());
  metti_mostrabile(s, testo, false);
  return s;
}

std::size_t controllo_unicode(std::string_view t, std::size_t i, char32_t& punto) {
  // A byte past the end reads as 0, which matches no pattern, so a truncated sequence gives 0.
  auto b = [&](std::size_t k) { return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0u; };
  // U+0080 to U+009F are encoded C2 80 to C2 9F, so the code point is the second byte.
  if (b(0) == 0xC2 && b(1) >= 0x80 && b(1) <= 0x9F) {
    punto = b(1);
    return 2;
  }
  if (b(0) == 0xD8 && b(1) == 0x9C) {
    punto = 0x061C;
    return 2;
  }
  if (b(0) == 0xE2 && ((b(1) == 0x80 && (b(2) == 0x8E || b(2) == 0x8F || (b(2) >= 0xAA && b(2) <= 0xAE))) ||
                       (b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9))) {
    // The lead byte E2 contributes 0x2000, and each continuation adds its low six bits: E2 80 AE
    // gives 0x2000 + 0 + 0x2E = 0x202E.
    punto = 0x2000 + ((b(1) & 0x3F) << 6) + (b(2) & 0x3F);
    return 3;
  }
  return 0;
}

std::string con_controlli_unicode_visibili(std::string_view utf8, std::string_view barra) {
  std::string s;
  s.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    char32_t punto = 0;
    if (const std::size_t l = controllo_unicode(utf8, i, punto); l > 0) {
      metti_escape_unicode(s, punto, barra);
      // This skips the sequence's remaining bytes, since the loop's ++i covers the last one.
      i += l - 1;
    } else {
      s += utf8[i];
    }
  }
  return s;
}

flusso_mostrabile::flusso_mostrabile(std::ostream& destinazione)
    : std::ostream(nullptr), buffer_(std::make_unique<buffer_mostrabile>(destinazione)) {
  // The base is built with no buffer and then pointed at buffer_, which exists only once members
  // are initialised.
  rdbuf(buffer_.get());
}

// The flush pushes pending output through sync into the destination before the buffer goes.
flusso_mostrabile::~flusso_mostrabile() { flush(); }

}  // namespace scenario
