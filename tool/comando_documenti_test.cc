// The driver's documents of a small pair, against text written by hand.
#include "tool/comando_documenti.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/identita.h"
#include "common/nomi.h"
#include "compiler/compila_testi.h"
#include "platform/piattaforma_memoria.h"
#include "tests/coppia_orario.h"
#include "tests/esecuzione_strumento.h"
#include "tests/prova.h"
#include "tests/righe_prova.h"
#include "tool/stati.h"

namespace scenario {
namespace {

// Compiles the small pair from the test texts, turned to CRLF lines, under the built-in identity;
// the memory platform is local to the call, so only the returned result outlives it.
esito_compilazione compila_orario() {
  piattaforma_memoria p;
  return compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                       prova::testo_crlf(prova::kTrenoOrario), false);
}

// A blank table row and the table's closing rule, both 83 characters wide, the width the command
// test checks on every table row.
const char* const kRigaVuota = " |     |     |          |     |                            |                |     |";
const char* const kRegolo = " |_____|_____|__________|_____|____________________________|________________|_____|";

TEST(Documenti, SchedaDellaCoppiaPiccola) {
  const esito_compilazione e = compila_orario();
  const analisi_orario o = analizza_orario(e.m);
  std::vector<std::string> attese = {
      "",
      "",
      "  ___________________                                               ______________",
      " |                   |                    SCHEDA                   |              |",
      " |   TRENO n.24817   |                   da: PIANURA               |    V160 B    |",
      " |___________________|                    a: MONTE                 |     100 %    |",
      "                                                                   |______________|",
      "  ___________________                ___________________",
      " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
      " |        REG        |              |      350 T        |",
      " |___________________|              |___________________|",
      "",
      "  ________________________________________________________________________________",
      " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |",
      " | Lim.|Marc.|          |  Rs |                            |                |     |",
      kRegolo,
      // The margins (docs/marcia.md): COLLE 90.6 s short (-1.5: -3.02 half
      // minutes), MONTE 202.9 s to spare (3.5: 6.76 half minutes). COLLE's
      // arrival is its time less its 30 s.
      " |  90 |     |    20.000|     | PIANURA                    |          7.30  |     |",
      " |     |     |    15.000|     | COLLE                      |  7.32  - 7.33  |-1.5 |",
      " |  60 |     |    13.000|     | km 13.000                  |                |     |",
      " |  90 |     |    12.400|     | km 12.400                  |                |     |",
      " |     |     |    11.000|     | MONTE                      |  7.40          | 3.5 |",
  };
  for (int i = 0; i < 38; ++i) attese.emplace_back(kRigaVuota);
  attese.emplace_back(kRegolo);
  attese.emplace_back("");
  // Empty options take the defaults REG, 350 T and V160 B that appear in the header rows above.
  EXPECT_EQ(righe_scheda_treno(scheda_del_modello(e.m, o, {})), attese);
}

TEST(Documenti, OrdineDellaCoppiaPiccola) {
  const esito_compilazione e = compila_orario();
  const analisi_orario o = analizza_orario(e.m);
  const std::vector<riga_ordine> r = ordine_del_modello(e.m, o);
  // The order is laid out under a fixed line name and train number; its 46 lines match the count
  // the command writes for this pair.
  const std::vector<std::string> t = righe_ordine_rallentamento("Velmo - Montegrieve", "24817", r);
  ASSERT_EQ(t.size(), 46u);
  EXPECT_EQ(t[4], "  Linea  Velmo - Montegrieve");
  EXPECT_EQ(t[6], "  Si ordina al macchinista del treno 24817 di effettuare i seguenti rallentamenti");
  // The pair's own slowdown ends at 12.500 on the next line, 500 m after 13.000, since the
  // chainage falls as the train runs; the blank line after it closes the entry.
  EXPECT_EQ(t[12], " | 1 | COLLE - MONTE              |     13.000 |       60 |     500 | A          |");
  EXPECT_EQ(t[13], " |   |                            |   a 12.500 |          |         |            |");
  EXPECT_EQ(t[14], " |   |                            |            |          |         |            |");
}

// The letters: B for a slowdown reaching a station's zone, D for two the
// train is never wholly out of between, none of them for one inside a zone.
TEST(Documenti, LettereDellOrdine) {
  // Three slowdowns go in before the description's last line; with PIANURA at 20.000 their
  // positions 4500, 7550 and 8800 come out as km 15.500, 12.450 and 11.200 below.
  std::vector<std::string> treno = prova::kTrenoOrario;
  treno.insert(treno.end() - 1, {"rallentamento, 4500, 60, 400, 0, 0, 0", "rallentamento, 7550, 30, 300, 0, 0, 0",
                                 "rallentamento, 8800, 30, 200, 0, 0, 0"});
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                             prova::testo_crlf(treno), false);
  // A fault here would mean the inserted records were rejected, and the rows checked below would
  // not be the ones inserted.
  ASSERT_TRUE(e.m.guasti.empty());
  const std::vector<riga_ordine> r = ordine_del_modello(e.m, analizza_orario(e.m));
  // Three inserted slowdowns plus the pair's own, which falls second along the line.
  ASSERT_EQ(r.size(), 4u);
  // Entries 2 and 3 are only 50 m apart (12.500 to 12.450), and each D letter carries the other
  // entry's number.
  const std::vector<std::vector<std::string>> attese = {
      {"1", "PIANURA - COLLE", "B: COLLE", "15.500", "15.100", "60", "400", "A B"},
      {"2", "COLLE - MONTE", "", "13.000", "12.500", "60", "500", "A D3"},
      {"3", "COLLE - MONTE", "", "12.450", "12.150", "30", "300", "A D2"},
      {"4", "MONTE", "", "11.200", "11.000", "30", "200", "A"},
  };
  for (std::size_t i = 0; i < r.size(); ++i) {
    // The eight fields are compared as one vector, so a mismatch prints the whole row at once.
    EXPECT_EQ((std::vector<std::string>{r[i].numero, r[i].stazioni, r[i].nota, r[i].da_km, r[i].a_km,
                                        r[i].velocita, r[i].lunghezza, r[i].prescrizioni}),
              attese[i]);
  }
}

TEST(Documenti, Cifre) {
  // Metres become kilometres with three decimals, padded under a kilometre and keeping the sign: 7
  // gives 0.007, -250 gives -0.250.
  EXPECT_EQ(progressiva_scritta(100769), "100.769");
  EXPECT_EQ(progressiva_scritta(-250), "-0.250");
  EXPECT_EQ(progressiva_scritta(7), "0.007");
  // Seconds are cut, not rounded: 6:43:59 still writes 6.43.
  EXPECT_EQ(ora_scheda(6 * 3600 + 43 * 60 + 59), "6.43");
  EXPECT_EQ(ora_scheda(12 * 3600 + 5 * 60), "12.05");
  // Margins round to the nearest half minute and ties go to an even count of halves: 15 s (0.5
  // halves) gives 0, 45 s (1.5) gives 1, 75 s (2.5) gives 1; 192.4 s is 6.41 halves, so 3.
  const std::pair<double, const char*> recuperi[] = {
      {0, "0"}, {29, "0.5"}, {31, "0.5"}, {44, "0.5"}, {46, "1"}, {15, "0"}, {45, "1"}, {75, "1"}, {-14, "0"},
      {-16, "-0.5"}, {-130, "-2"}, {192.4, "3"}};
  for (auto [s, atteso] : recuperi) EXPECT_EQ(recupero_scritto(s), atteso) << s;
}

TEST(Documenti, ComandoScriveIDueFile) {
  prova::cartella_temporanea c;
  prova::scrivi_file(c.file("linea.txt"), prova::testo_crlf(prova::kLineaOrario));
  prova::scrivi_file(c.file("treno.txt"), prova::testo_crlf(prova::kTrenoOrario));
  const std::string out = c.file("documenti");
  // --train and --classificazione replace the number in the title and the REG cell, while the mass
  // keeps its default 350 T.
  const prova::esecuzione x =
      prova::esegui({"documenti", c.file("linea.txt"), c.file("treno.txt"), "--out", out, "--train", "4711",
                     "--classificazione", "IC"});
  EXPECT_EQ(x.stato, 0) << x.err;
  // A warning from the description leaves the exit status clean.
  EXPECT_NE(x.err.find("treno.txt:10: avviso"), std::string::npos) << x.err;  // COLLE's time
  // Both files are looked up by the names nome_semplice makes from the line name and the --train
  // number, not the pair's own 24817.
  const std::string scheda = prova::leggi_file(out + "/" + nome_semplice("Velmo - Montegrieve", "4711",
                                                                       file_scenario::scheda_treno));
  const std::string ordine = prova::leggi_file(out + "/" + nome_semplice("Velmo - Montegrieve", "4711",
                                                                       file_scenario::rallentamenti));
  const std::vector<std::string> s = prova::righe_crlf(scheda);
  ASSERT_EQ(s.size(), 61u);
  EXPECT_EQ(s[4].substr(0, 22), " |   TRENO n.4711    |");
  EXPECT_EQ(s[9], " |        IC         |              |      350 T        |");
  // Rows 13 to 59 are the table, from its header to its closing rule, and each must keep the
  // 83-character width.
  for (std::size_t i = 13; i <= 59; ++i) EXPECT_EQ(s[i].size(), 83u) << i;
  const std::vector<std::string> r = prova::righe_crlf(ordine);
  ASSERT_EQ(r.size(), 46u);
  EXPECT_NE(r[6].find("treno 4711 di"), std::string::npos);
  EXPECT_EQ(r[12].substr(0, 48), " | 1 | COLLE - MONTE              |     13.000 |");
  EXPECT_NE(x.out.find("scritto: "), std::string::npos);
  // Nothing but the two documents: the binary files stay in memory.
  std::size_t scritti = 0;
  // Counting every entry of the folder catches any extra file left behind by the compile.
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(out)) ++scritti;
  EXPECT_EQ(scritti, 2u);

  // An unusable call writes nothing.
  const prova::esecuzione y = prova::esegui({"documenti", c.file("linea.txt")});
  // One description alone is refused with the argument status, while --help with nothing else
  // still succeeds.
  EXPECT_EQ(y.stato, kStatoArgomenti);
  EXPECT_EQ(prova::esegui({"documenti", "--help"}).stato, 0);
}

}  // namespace
}  // namespace scenario
