// The protocol's form of the features' results.
#include "lsp/risposte.h"

#include <gtest/gtest.h>

namespace scenario::lsp {
namespace {

// An edit is one range: on one line, or from a byte of one line to a byte
// of a later one (a quick fix that moves a whole line takes its end with
// it); columns counted in the client's units.
TEST(risposte, UnaSostituzioneSuUnaRigaOFinoAUnAltra) {
  const std::string prima = "segnale, 7200", seconda = "\xc3\xa0" "bc";  // "àbc"
  righe_client r;
  r.righe = {prima, seconda};
  const json j = sostituzioni_json({{0, 0, 7, "segno"}, {0, 9, 2, "", 1}}, r);
  ASSERT_EQ(j.size(), 2u) << j.dump();
  EXPECT_EQ(j[0]["range"], (json{{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 7}}}}));
  EXPECT_EQ(j[0]["newText"], "segno");
  // Byte 2 of the second line is after "à": one UTF-16 unit, two UTF-8 bytes.
  EXPECT_EQ(j[1]["range"], (json{{"start", {{"line", 0}, {"character", 9}}}, {"end", {{"line", 1}, {"character", 1}}}}));
  r.unita = unita_colonne::utf8;
  EXPECT_EQ(sostituzioni_json({{0, 9, 2, "", 1}}, r)[0]["range"]["end"], (json{{"line", 1}, {"character", 2}}));
}

}  // namespace
}  // namespace scenario::lsp
