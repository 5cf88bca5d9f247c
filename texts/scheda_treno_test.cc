// The author's card in the built-in card's layout.
#include "texts/scheda_treno.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/righe.h"
#include "platform/piattaforma_memoria.h"
#include "texts/testi.h"

namespace scenario {
namespace {

std::string spogliato(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The built-in card's route rows read back into cells: written again by the
// layout, the whole card must come out byte for byte, so every alignment
// and every fixed line is the built-in one.
TEST(SchedaTrenoAutore, RifaLaSchedaIncorporata) {
  piattaforma_memoria p;
  const std::string incorporata = testo_righe(righe_scheda(p));
  const lista_righe righe = righe_scheda(p);
  dati_scheda_treno d;
  d.numero_treno = "24817";
  d.origine = "VELMO";
  d.destinazione = "VERDAL";
  for (int slot = 16; slot <= 28; ++slot) {
    const std::string& r = righe[static_cast<std::size_t>(slot)];
    riga_scheda x;
    x.velocita = spogliato(r.substr(2, 5));
    x.progressiva = spogliato(r.substr(14, 10));
    x.localita = spogliato(r.substr(31, 28));
    x.arrivo = spogliato(r.substr(60, 6));
    x.partenza = spogliato(r.substr(69, 7));
    x.recupero = spogliato(r.substr(77, 5));
    d.righe.push_back(x);
  }
  EXPECT_EQ(testo_scheda_treno(d), incorporata);
}

TEST(SchedaTrenoAutore, CaselleETabellaCheCresce) {
  dati_scheda_treno d;
  d.numero_treno = "1234567";
  d.origine = "SAN MARTINO DELLA BATTAGLIA DI SOPRA";  // longer than its cell
  d.destinazione = "X";
  d.percentuale = "95";
  d.classificazione = "IC";
  d.massa_bloccata = "412 T";
  d.rango = "V200 A";
  riga_scheda r;
  r.velocita = "60";
  r.progressiva = "-1.250";
  r.localita = "UNA STAZIONE DAL NOME MOLTO PIU LUNGO DELLA SUA CASELLA";
  r.arrivo = "10.05";
  r.partenza = "10.07";
  r.recupero = "-12.5";
  d.righe.assign(50, r);
  const std::vector<std::string> t = righe_scheda_treno(d);
  ASSERT_EQ(t.size(), 61u + 50 - kRigheTabellaScheda);
  EXPECT_EQ(t[4], " |  TRENO n.1234567  |                   da: SAN MARTINO DELLA BATT|    V200 A    |");
  EXPECT_EQ(t[5], " |___________________|                    a: X                     |      95 %    |");
  EXPECT_EQ(t[9], " |        IC         |              |      412 T        |");
  EXPECT_EQ(t[16], " |  60 |     |    -1.250|     | UNA STAZIONE DAL NOME MOLTO| 10.05 - 10.07  |-12.5|");
  for (std::size_t i = 13; i + 1 < t.size(); ++i) EXPECT_EQ(t[i].size(), 83u) << i;
  EXPECT_EQ(t[t.size() - 2], t[15]);
  EXPECT_EQ(t.back(), "");
  const std::string byte = testo_scheda_treno(d);
  EXPECT_EQ(byte.substr(byte.size() - 4), "\r\n\r\n");
}

}  // namespace
}  // namespace scenario
