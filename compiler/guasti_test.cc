/*
 * Tests the fault meaning table. The table must be sorted with unique positive codes and non-empty
 * texts, and lookups must return its own entries. The codes recorded by real compiles of text
 * pairs must also match the codes that have a meaning. Helpers build line and train description
 * texts in the record syntax, each row ended by CRLF. casi_codice pairs each expected code with a
 * text pair built to make the compiler record it. Each case is compiled through compila_testi on a
 * fresh piattaforma_memoria, so no case sees another's files.
 */
#include "compiler/guasti.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "compiler/diagnostica.h"
#include "platform/piattaforma_memoria.h"

namespace scenario {
namespace {

TEST(Guasti, TabellaInOrdineECompleta) {
  // Starting from 0 makes the check demand codes that are positive as well as strictly increasing.
  int32_t precedente = 0;
  for (const significato_codice& s : significati_guasti()) {
    EXPECT_GT(s.codice, precedente) << "codes in increasing order, each once";
    precedente = s.codice;
    EXPECT_NE(std::string(s.testo), "") << s.codice;
    EXPECT_EQ(cerca_guasto(s.codice), &s);
  }
  // Codes the table lacks must look up to nullptr. 14 falls in a gap between listed codes, and
  // 1250 belongs to the error report.
  EXPECT_EQ(cerca_guasto(14), nullptr);
  EXPECT_EQ(cerca_guasto(1250), nullptr);  // the error report, not a recorded fault
}

std::string righe(const std::vector<std::string>& r) {
  std::string s;
  // Every row, the last included, ends with CRLF.
  for (const std::string& x : r) s += x + "\r\n";
  return s;
}

std::string linea(const std::vector<std::string>& r, int lunghezza = 10000) {
  // Each line text opens with a general section giving the length, 10000 m unless asked otherwise,
  // and ends with "[fine]". A case then lists only its [linea] rows.
  std::vector<std::string> t = {"[generale]", "lunghezza percorso, " + std::to_string(lunghezza), "[linea]"};
  t.insert(t.end(), r.begin(), r.end());
  t.push_back("[fine]");
  return righe(t);
}

std::string treno(const std::vector<std::string>& r) {
  // The train text always has its general section with two records, so a case supplies only the
  // records under test.
  std::vector<std::string> t = {"[generale]", "velocita, 0, 100", "aderenza, 0, 90"};
  t.insert(t.end(), r.begin(), r.end());
  t.push_back("[fine]");
  return righe(t);
}

// A station record with its position, type and length as given. The other fields are fixed.
std::string stazione(int p, int tipo, int l) {
  return "stazione, " + std::to_string(p) + ", " + std::to_string(tipo) + ", " + std::to_string(l) +
         ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, S";
}

struct caso_codice {
  int32_t codice;
  std::string linea;
  std::string treno;
};

std::vector<caso_codice> casi_codice() {
  std::vector<std::string> cartelli_80, cartelli_81, montagne_81;
  // Builds 81 rows 1000 m apart. cartelli_80 fills every text-sign entry, and cartelli_81 asks for
  // one more. montagne_81 goes past the mountains that can be kept. The cases using them set a
  // length of 90000, because positions up to 80000 m would stop the reading at the default length.
  for (int k = 0; k < 81; ++k) {
    const std::string p = std::to_string(1000 * k);
    if (k < 80) cartelli_80.push_back("cartello_indicatore, " + p + ", (x)");
    cartelli_81.push_back("cartello_indicatore, " + p + ", (x)");
    montagne_81.push_back("montagna, " + p + ", " + std::to_string(1000 * k + 500) + ", 1");
  }
  const std::string vuoto = treno({});
  return {
      {1, righe({"[generale]", "lunghezza percorso, 1000001", "[fine]"}), vuoto},
      {3, righe({"[generale]", "lunghezza percorso, 1000", "ripetizione segnali 4 codici, 30, 50", "[fine]"}), vuoto},
      {4, righe({"[generale]", "lunghezza percorso, 1000", "ripetizione segnali 9 codici, 50, 70", "[fine]"}), vuoto},
      {5, righe({"[generale]", "lunghezza percorso, 1000", "ripetizione segnali codici, 0, 0", "[fine]"}), vuoto},
      {6, linea({"indicatori_vmax, 700, 90, 110, 110, 0, , , , 0", "cartello_indicatore, 700, (x)"}), vuoto},
      {7, linea({}), treno({"rallentamento, 3000, 60, 1000, 0, 0, 0", "abbattimento, 3050, 1", "abbattimento, 3050, 1"})},
      {8, linea({}), treno({stazione(1010, 4, 600)})},
      {9, linea({}), treno({stazione(1000, 4, 650)})},
      {10, linea(cartelli_80, 90000), treno({stazione(1000, 4, 600)})},
      {15, linea({"pendenza, 17000, 1"}), vuoto},
      {16, linea({}), treno({"segnale, 6000, 1, 3,1,0, 0, 0, 0,0,0, 0", "segnale, 6010, 2, 2,2,2, 0, 0, 0,0,0, 0"})},
      {17, linea({}), treno({"abbattimento, 1850, 1", "rallentamento, 3000, 60, 1000, 0, 1, 0"})},
      {18, linea({}), treno({"abbattimento, 3050, 1", "rallentamento, 3000, 60, 1000, 0, 1, 0"})},
      {19, linea({}), treno({"abbattimento, 4050, 1", "rallentamento, 3000, 60, 1000, 0, 1, 0"})},
      {20, linea({}), treno({"abbattimento, 1700, 1", "rallentamento, 3000, 60, 1000, 0, 1, 0"})},
      {21, linea({"cartello_indicatore, 650, (x)", "indicatori_vmax, 650, 90, 110, 110, 0, , , , 0"}), vuoto},
      {22, linea({}), treno({stazione(1000, 4, 600), stazione(1900, 4, 600)})},
      {24, linea({}), treno({stazione(0, 4, 100)})},
      {25, linea({}) + "pendenza, 100", vuoto},
      {26, linea({}), treno({"segnale, -50, 1, 3,1,0, 0, 0, 0,0,0, 0"})},
      {27, linea({}), treno({stazione(16200, 8, 1000)})},
      {28, linea({}), treno({"rallentamento, 16000, 60, 1000, 0, 1, 0"})},
      {102, righe({"lunghezza percorso, 1000", "[curve]"}), vuoto},
      {103, linea({"[curve]", "curvad, 100, 100"}), vuoto},
      {104, linea({"pendenza, -50, 1"}), vuoto},
      {105, linea(cartelli_81, 90000), vuoto},
      {106, linea(montagne_81, 90000), vuoto},
      {107, righe({"[generale]", "lunghezza percorso, -1", "[fine]"}), vuoto},
  };
}

// Each code that a pair of descriptions makes the compiler record, and
// every code it records on the way, has its meaning for the author; and
// each code with a meaning is one that a compile records.
TEST(Guasti, OgniCodiceRegistratoHaUnSignificato) {
  // The union of every code recorded in any case, for the check in the opposite direction after
  // the loop.
  std::set<int32_t> registrati;
  for (const caso_codice& k : casi_codice()) {
    SCOPED_TRACE("codice " + std::to_string(k.codice));
    piattaforma_memoria p;
    const esito_compilazione e = compila_testi(p, identita_incorporata(), k.linea, k.treno, true);
    std::set<int32_t> qui;
    for (const guasto& g : e.m.guasti) qui.insert(g.codice);
    // The case's code must be among those recorded, though it need not be the only one or the
    // last.
    EXPECT_TRUE(qui.count(k.codice)) << "rapporto " << e.rapporto;
    for (int32_t c : qui) {
      // Every other code a case records on the way must have a meaning too, not only the expected
      // one.
      EXPECT_STRNE(significato_guasto(c), "") << c;
      registrati.insert(c);
    }
  }
  // The codes of the track completion, of a chainage off the grid and of a
  // missing line file come from states that the readers' and the
  // completion's own tests set up: a compile of two texts always has both.
  const std::set<int32_t> altrove = {2, 11, 12, 13, 101};
  // The opposite direction: every code with a meaning is recorded by some case here, or listed in
  // `altrove`. A new table entry therefore needs a new case.
  for (int32_t c : codici_noti()) {
    EXPECT_TRUE(registrati.count(c) || altrove.count(c)) << "nessuna compilazione registra il codice " << c;
  }
}

}  // namespace
}  // namespace scenario
