// Text from a description or a binary file on its way to a terminal: its
// control characters (below 0x20 but the tab, and 0x7F) shown as \xHH, so
// that no byte of a file moves the cursor, clears the screen or retitles
// the window.
#ifndef COMMON_MOSTRA_H_
#define COMMON_MOSTRA_H_

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace scenario {

// The text with every control character but the tab as \xHH (lower case),
// and the characters of controllo_unicode as \uHHHH.
std::string mostrabile(std::string_view testo);

// The length of the UTF-8 sequence at `t[i]` when it spells a character
// that acts on the text around it without being seen: a C1 control
// (U+0080 to U+009F) or a direction control (U+061C, U+200E, U+200F, U+202A
// to U+202E, U+2066 to U+2069), which turns a name round on a terminal or a
// page; 0 otherwise. `punto` gets the character.
std::size_t controllo_unicode(std::string_view t, std::size_t i, char32_t& punto);
// The text (UTF-8) with each such character as \uHHHH (lower case), the
// form that JSON reads back as the same character and that SVG, HTML and
// a terminal show as it is written. `barra` is what goes before "uHHHH":
// inside a JSON string meant to be shown as it is written (a page's data),
// an escaped backslash.
std::string con_controlli_unicode_visibili(std::string_view utf8, std::string_view barra = "\\");

// A stream that writes into `destinazione` what it is given, control
// characters escaped as mostrabile does, except the line break.
class flusso_mostrabile : public std::ostream {
 public:
  explicit flusso_mostrabile(std::ostream& destinazione);
  ~flusso_mostrabile() override;

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

}  // namespace scenario

#endif  // COMMON_MOSTRA_H_
