// The author's slowdown order form in the built-in form's layout.
#include "texts/ordine_rallentamento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/righe.h"
#include "platform/piattaforma_memoria.h"
#include "texts/testi.h"

namespace scenario {
namespace {

// With no slowdown the form is the built-in one but for the placeholders.
TEST(OrdineRallentamentoAutore, SenzaRallentamentiComeIlModulo) {
  piattaforma_memoria p;
  std::string incorporato = testo_righe(righe_rallentamenti(p));
  incorporato.replace(incorporato.find("xxxxxx xxxxxxx"), 14, "Piana - Colle");
  incorporato.replace(incorporato.find("xxxxx"), 5, "4711");
  EXPECT_EQ(testo_ordine_rallentamento("Piana - Colle", "4711", {}), incorporato);
}

TEST(OrdineRallentamentoAutore, RigheDeiRallentamenti) {
  riga_ordine a;
  a.numero = "1";
  a.stazioni = "PIANURA - COLLE";
  a.da_km = "13.000";
  a.a_km = "12.500";
  a.velocita = "60";
  a.lunghezza = "500";
  a.prescrizioni = "A D2";
  riga_ordine b = a;
  b.numero = "2";
  b.stazioni = "UNA STAZIONE DAL NOME TROPPO LUNGO";
  b.nota = "B: COLLE";
  b.prescrizioni = "A B D1";
  const std::vector<std::string> t = righe_ordine_rallentamento("L", "T", {a, b});
  ASSERT_EQ(t.size(), 46u);
  EXPECT_EQ(t[12], " | 1 | PIANURA - COLLE            |     13.000 |       60 |     500 | A D2       |");
  EXPECT_EQ(t[13], " |   |                            |   a 12.500 |          |         |            |");
  EXPECT_EQ(t[14], " | 2 | UNA STAZIONE DAL NOME TROPP|     13.000 |       60 |     500 | A B D1     |");
  EXPECT_EQ(t[15], " |   | B: COLLE                   |   a 12.500 |          |         |            |");
  for (std::size_t i = 8; i <= 38; ++i) EXPECT_EQ(t[i].size(), 82u) << i;

  // Fourteen slowdowns take 28 rows: the table grows by two, the legend
  // follows it.
  const std::vector<std::string> lunga = righe_ordine_rallentamento("L", "T", std::vector<riga_ordine>(14, a));
  ASSERT_EQ(lunga.size(), 48u);
  EXPECT_EQ(lunga[40], lunga[11]);
  EXPECT_EQ(lunga[47], "     i giorni esclusi i seguenti:.........");
}

}  // namespace
}  // namespace scenario
