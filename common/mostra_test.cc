#include "common/mostra.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/json.h"

namespace scenario {
namespace {

// A character that turns text round (U+202E) or a C1 control reaches no
// terminal, page or JSON text as itself: each is written \uHHHH, and
// the text around it, other characters outside ASCII included, is kept.
TEST(Mostra, IControlliDiDirezioneSonoScrittiComeSonoCodificati) {
  struct caso {
    std::string dentro, fuori;
  };
  const caso casi[] = {
      {"linea\xE2\x80\xAEtxt.exe", "linea\\u202etxt.exe"},
      {"\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9", "\\u200e\\u200f\\u202a\\u2066\\u2069"},
      {"\xD8\x9C" "a\xC2\x9B" "b", "\\u061ca\\u009bb"},
      // Neighbours that are no controls stay.
      {"\xE2\x80\x94 \xE2\x80\xAF \xC2\xA0 \xC3\xA8", "\xE2\x80\x94 \xE2\x80\xAF \xC2\xA0 \xC3\xA8"},
      // A sequence cut short is left to the reader of the text.
      {"fine\xE2\x80", "fine\xE2\x80"},
  };
  for (const caso& k : casi) {
    EXPECT_EQ(con_controlli_unicode_visibili(k.dentro), k.fuori);
    EXPECT_EQ(mostrabile(k.dentro), k.fuori);
    std::ostringstream terminale;
    {
      flusso_mostrabile f(terminale);
      f << k.dentro << '\n';
    }
    EXPECT_EQ(terminale.str(), k.fuori + "\n");
  }
  EXPECT_EQ(mostrabile("\x1b]0;x\x07\xE2\x80\xAE"), "\\x1b]0;x\\x07\\u202e");
  // A tab stays; DEL and a line break outside a terminal's lines do not.
  EXPECT_EQ(mostrabile("a\tb\x7F\nc\x01"), "a\tb\\x7f\\x0ac\\x01");
  // JSON keeps the character, escaped: a reader gets the name back.
  EXPECT_EQ(testo_json(json("a\xE2\x80\xAE" "b")), "\"a\\u202eb\"");
  EXPECT_EQ(json::parse(testo_json(json("a\xE2\x80\xAE" "b"))).get<std::string>(), "a\xE2\x80\xAE" "b");
}

}  // namespace
}  // namespace scenario
