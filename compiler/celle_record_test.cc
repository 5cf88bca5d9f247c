// The cells the editor shows for a record, against the cells a compile of
// the same pair fills: each record kind at positions that round both ways,
// on halves, and on the grid.
#include "compiler/celle_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "platform/piattaforma_memoria.h"

namespace scenario {
namespace {

// Gradient positions fall on halves and between halves of the 50 m cell, and the last two are only
// 10 m apart, so the second can round onto the first's cell and exercise the profile cursor.
const char* const kLinea =
    "[generale]\r\nlunghezza percorso, 20000\r\n"
    "[pendenze]\r\npendenza, 700, 5\r\npendenza, 1025, 7\r\npendenza, 1075, 9\r\n"
    "pendenza, 1130, 3\r\npendenza, 1140, 4\r\n"
    "[montagne]\r\nmontagna, 9000, 9625, 11\r\nmontagna, 10075, 10930, 2\r\n"
    "[cartelli]\r\nindicatori_vmax, 2025, 90, 110, 110, 0, , , , 0\r\nindicatori_vmax, 2125, 90, 110, 110, 0, , , , 0\r\n"
    "[indicazioni]\r\ncartello_indicatore, 3075, (PL km )(17+500)\r\ncartello_indicatore, 3125, (PL)\r\n[fine]\r\n";

// One slowdown lies beyond 1500 m and one before it, so warning cells come from only one of them;
// the stations, signals and the cut also stand at positions that do not fall on the 50 m grid.
const char* const kTreno =
    "[generale]\r\nnumero vetture, 5\r\n"
    "[vel_limite]\r\nvelocita, 2150, 120\r\nvelocita, 2175, 60\r\nvelocita, 2225, 80\r\n"
    "[aderenze]\r\naderenza, 4025, 90\r\naderenza, 4075, 80\r\n"
    "[stazioni]\r\n"
    "stazione, 1000, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, PRIMA\r\n"
    "stazione, 5000, 4, 500, 1, 0, 1, 4, 1, 0, 2, 1, 1, 30, 7, 44, 0, SECONDA\r\n"
    "stazione, 7000, 7, 300, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 8, 44, 0, TERZA\r\n"
    "stazione, 12000, 5, 400, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 9, 44, 0, QUARTA\r\n"
    "[segnali]\r\nsegnale, 6075, 2, 3, 1, 0, 0, 0, 0, 0, 0, 230\r\nsegnale, 6925, 2, 3, 1, 0, 0, 0, 0, 0, 0, 230\r\n"
    "[rallentamenti]\r\nrallentamento, 15025, 60, 525, 0, 1, 0\r\nrallentamento, 1425, 60, 200, 0, 0, 0\r\n"
    "abbattimento, 16825, 3\r\n[fine]\r\n";

// The keyword and the numeric values of a record line; nothing for a
// header. A value that is no number counts 0.
bool record(const std::string& riga, std::string& parola, std::vector<int64_t>& valori) {
  // Headers start with '['; an empty line is neither header nor record.
  if (riga.empty() || riga[0] == '[') return false;
  std::istringstream s(riga);
  std::string campo;
  // The keyword is everything before the first comma, spaces included, as celle_del_record expects
  // it.
  std::getline(s, parola, ',');
  valori.clear();
  while (std::getline(s, campo, ',')) {
    try {
      // std::stoll skips leading spaces, so " 120" gives 120; text such as a station name or a
      // sign's caption throws and is counted 0, as the editor does.
      valori.push_back(std::stoll(campo));
    } catch (const std::exception&) {
      valori.push_back(0);
    }
  }
  return true;
}

TEST(celle_record, OgniGenereSullaCellaCheIFileCompilatiTengono) {
  piattaforma_memoria memoria;
  piattaforma_senza_scritture uscita(memoria);
  const esito_compilazione e = compila_testi(uscita, identita_incorporata(), kLinea, kTreno, true);
  ASSERT_EQ(e.fine, conclusione::pulita) << e.errore;
  const std::vector<cella>& celle = e.m.celle;
  // at() makes an out-of-range cell fail the test with an exception rather than read past the
  // vector.
  const auto tipo = [&](int64_t c) { return celle.at(static_cast<std::size_t>(c)).tipo; };
  int controllate = 0;
  for (const char* testo : {kLinea, kTreno}) {
    cursori_profili cursori;
    std::istringstream righe(testo);
    std::string riga, parola;
    std::vector<int64_t> v;
    while (std::getline(righe, riga)) {
      // The descriptions use CRLF and getline splits only on '\n', so the '\r' would otherwise
      // reach the last field.
      if (!riga.empty() && riga.back() == '\r') riga.pop_back();
      if (!record(riga, parola, v)) continue;
      for (const cella_record& x : celle_del_record(parola, v, cursori)) {
        SCOPED_TRACE(riga + ": " + x.cosa + " " + std::to_string(x.cella));
        const cella& c = celle.at(static_cast<std::size_t>(x.cella));
        // Comparing with the previous cell shows that the profile changes exactly on the given
        // cell, not merely somewhere before it.
        const cella& prima = celle.at(static_cast<std::size_t>(x.cella - 1));
        const std::string_view cosa = x.cosa;
        ++controllate;
        // The compiled cell stores a gradient 100 above the written value, and a speed divided by
        // 5.
        if (parola == "pendenza") {
          // The new gradient from this cell on, the one before up to it.
          EXPECT_EQ(c.pendenza, v[1] + 100);
          EXPECT_NE(prima.pendenza, v[1] + 100);
        } else if (parola == "velocita") {
          EXPECT_EQ(c.velocita_max, v[1] / 5);
          EXPECT_NE(prima.velocita_max, v[1] / 5);
        } else if (parola == "aderenza") {
          EXPECT_EQ(c.aderenza, v[1]);
          EXPECT_NE(prima.aderenza, v[1]);
        } else if (parola == "montagna") {
          const cella& dopo = celle.at(static_cast<std::size_t>(x.cella + 1));
          EXPECT_NE(c.montagna, 0);
          EXPECT_EQ(x.valore == 0 ? prima.montagna : dopo.montagna, 0);
        } else if (cosa == "inizio") {
          EXPECT_EQ(tipo(x.cella), cella_inizio_rallentamento);
        } else if (cosa == "fine") {
          EXPECT_EQ(tipo(x.cella), cella_fine_rallentamento);
        } else if (cosa == "avviso") {
          EXPECT_EQ(tipo(x.cella), cella_avviso_rallentamento);
        } else if (cosa == "preavviso") {
          EXPECT_EQ(tipo(x.cella), cella_preavviso);
        } else {
          // Any other keyword here is cartello_indicatore.
          const uint8_t atteso = parola == "segnale"          ? cella_segnale
                                 : parola == "indicatori_vmax" ? cella_indicatore_v_max
                                 : parola == "stazione"        ? cella_stazione
                                 : parola == "abbattimento"    ? cella_abbattimento
                                                               : cella_cartello;
          EXPECT_EQ(tipo(x.cella), atteso);
        }
      }
    }
  }
  // A record that yielded no cells would pass the loop unchecked; the count catches it.
  EXPECT_EQ(controllate, 34);  // the cells of every record above but the general ones
}

// A curve yields nothing even with valid values, a general record likewise, and a signal with no
// values has too few.
TEST(celle_record, NienteCellePerIRecordCheNonNeOccupano) {
  cursori_profili c;
  const int64_t curva[] = {2000, 800};
  EXPECT_TRUE(celle_del_record("curva", curva, c).empty());
  EXPECT_TRUE(celle_del_record("lunghezza percorso", curva, c).empty());
  EXPECT_TRUE(celle_del_record("segnale", {}, c).empty());
}

}  // namespace
}  // namespace scenario
