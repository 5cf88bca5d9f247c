// A timetable the train cannot keep, as the compile and the editor tell it:
// at the station's line, a warning that changes the exit status only when
// strict.
#include <gtest/gtest.h>

#include <string>

#include "lsp/diagnostiche.h"
#include "tests/coppia_orario.h"
#include "tests/esecuzione_strumento.h"
#include "tests/prova.h"

namespace scenario {
namespace {

// Both files are written with CRLF line ends, as the editor test below also passes them. A plain
// compile exits 0 even with the timetable warning in its report.
TEST(OrarioStrumenti, CompilaLoDiceAllaRigaDellaStazione) {
  prova::cartella_temporanea c;
  prova::scrivi_file(c.file("linea.txt"), prova::testo_crlf(prova::kLineaOrario));
  prova::scrivi_file(c.file("treno.txt"), prova::testo_crlf(prova::kTrenoOrario));
  const prova::esecuzione x =
      prova::esegui({"compila", c.file("linea.txt"), c.file("treno.txt"), "--out", c.file("fuori")});
  EXPECT_EQ(x.stato, 0) << x.err;
  const std::string atteso = c.file("treno.txt") +
                             ":10: avviso: [orario]: COLLE alle 7:33: il treno ci arriva al più presto alle 7:34:01 e "
                             "ne riparte alle 7:34:31 (da PIANURA 7:30, 5 km)";
  EXPECT_NE(x.err.find(atteso), std::string::npos) << x.err;
  EXPECT_NE(x.err.find("0 errori, 1 avvisi"), std::string::npos) << x.err;

  const prova::esecuzione severo =
      prova::esegui({"compila", c.file("linea.txt"), c.file("treno.txt"), "--out", c.file("fuori"), "--severo"});
  // With the same inputs and --severo, that single warning alone turns the exit status into 1.
  EXPECT_EQ(severo.stato, 1) << severo.err;
}

TEST(OrarioStrumenti, LEditorLoMostraAllaRiga) {
  const std::string linea = prova::testo_crlf(prova::kLineaOrario), treno = prova::testo_crlf(prova::kTrenoOrario);
  // The result is indexed in argument order, so d[1] holds the train's diagnostics.
  const auto d = lsp::diagnostica_coppia({linea, true, "linea.txt"}, {treno, true, "treno.txt"}, {});
  bool trovata = false;
  for (const lsp::diagnostica& x : d[1]) {
    if (x.codice != "orario") continue;
    trovata = true;
    EXPECT_EQ(x.riga, 9);  // from 0
    EXPECT_EQ(x.g, lsp::gravita::avviso);
    EXPECT_NE(x.messaggio.find("COLLE alle 7:33"), std::string::npos) << x.messaggio;
  }
  // This guards against a run with no orario diagnostic, where the loop's checks would never
  // execute.
  EXPECT_TRUE(trovata);
}

}  // namespace
}  // namespace scenario
