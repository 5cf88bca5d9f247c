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

// The nearest written form within two edits of a byte, at either end of a
// form, of the shortest and of the longest; three edits suggest nothing.
TEST(Parole, FormaVicina) {
  struct caso {
    L file;
    std::string campo;
    const char* forma;  // nullptr: nothing suggested
  } casi[] = {
      {L::treno, "stazone", "stazione"},                   // one deleted
      {L::treno, "stzone", "stazione"},                    // two deleted
      {L::treno, "stzne", nullptr},                        // three
      {L::treno, "  sTAZIONEXX ", "stazione"},             // blanks, case, two added at the end
      {L::treno, "xxazione", "stazione"},                  // two replaced at the start
      {L::treno, "xxxzione", nullptr},
      {L::treno, "tsazione", "stazione"},                  // two swapped: two edits
      {L::linea, "ripetizione segnali 4 codicixy", "ripetizione segnali 4 codici"},
      {L::linea, "ripetizione segnali 4 codxyz", nullptr},
      {L::linea, "xripetizione segnali 9 codici", "ripetizione segnali 9 codici"},
      {L::linea, "pendnza", "pendenza"},
      {L::treno, "pendnza", nullptr},                      // a keyword of the other file
      {L::linea, std::string(200, 'p'), nullptr},
      {L::linea, "", nullptr},
  };
  for (const caso& c : casi) {
    const char* f = forma_vicina(c.file, c.campo);
    if (c.forma == nullptr) {
      EXPECT_EQ(f, nullptr) << '"' << c.campo << "\" suggests " << (f ? f : "");
    } else {
      ASSERT_NE(f, nullptr) << '"' << c.campo << '"';
      EXPECT_STREQ(f, c.forma) << '"' << c.campo << '"';
    }
  }
}

}  // namespace
}  // namespace scenario
