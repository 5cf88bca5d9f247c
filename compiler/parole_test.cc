#include "compiler/parole.h"

#include <gtest/gtest.h>

#include <string>

namespace scenario {
namespace {

using L = descrizione;

// The keyword tests: substrings of the field, ignoring letter case unless the
// record respects it, at any place in the field, however long it is.
TEST(Parole, RecordDiUnCampo) {
  const std::string lungo = std::string(70, ' ') + "PenDenza" + std::string(10, '.');
  struct caso {
    L file;
    bool generale;
    std::string campo;
    const char* parola;  // nullptr: no record
  } casi[] = {
      {L::linea, false, "pendenza", "pendenza"},
      {L::linea, false, "PENDENZA", "pendenza"},
      {L::linea, false, "  xPendenzaX ", "pendenza"},
      {L::linea, false, lungo, "pendenza"},
      {L::linea, false, "pendenz", nullptr},   // the keyword cut at the field's end
      {L::linea, false, "pendenzA", "pendenza"},
      {L::linea, false, "indicatori_vmax", "indicatori_vmax"},
      {L::linea, false, "Cartello Indicatore", "cartello_indicatore"},
      {L::linea, false, "cartello", nullptr},  // "indicat" is wanted too
      {L::linea, true, "LUNGHEZZA Percorso", "lunghezza percorso"},
      // Case respected: the scenery and chainage words in lower case only.
      {L::linea, true, "sfondo due", "sfondo"},
      {L::linea, true, "sfondo DUE", nullptr},
      {L::linea, true, "Sfondo uno", nullptr},
      {L::linea, true, "progressiva chilometrica tre", "progressiva chilometrica"},
      {L::linea, true, "progressiva chilometrica", nullptr},
      {L::linea, false, "sfondo uno", nullptr},  // a general record, outside the general section
      {L::treno, false, "STAZIONE", "stazione"},
      {L::treno, false, "percentuale MASSA frenata", "percentuale massa frenata"},
      {L::treno, false, "", nullptr},
      {L::treno, false, "pendenza", nullptr},
  };
  for (const caso& c : casi) {
    const record_descrizione* r = record_di(c.file, c.generale, c.campo);
    if (c.parola == nullptr) {
      EXPECT_EQ(r, nullptr) << '"' << c.campo << "\" passes " << (r ? r->parola : "");
    } else {
      ASSERT_NE(r, nullptr) << '"' << c.campo << '"';
      EXPECT_STREQ(r->parola, c.parola) << '"' << c.campo << '"';
    }
  }
}

TEST(Parole, RecordDiLineaETreno) {
  struct caso {
    const char* campo;
    bool linea, treno;
  } casi[] = {
      {"PENDENZA", true, false},          {"Stazione", false, true},
      {"sfondo tre", true, false},        {"numero vetture", false, true},
      {"velocita pendenza", true, true},  {"nulla", false, false},
  };
  for (const caso& c : casi) {
    const record_dei_file f = record_di_linea_e_treno(c.campo);
    EXPECT_EQ(f.linea, c.linea) << c.campo;
    EXPECT_EQ(f.treno, c.treno) << c.campo;
  }
}

}  // namespace
}  // namespace scenario
