// The timetable against the least running time, on a pair worked out by
// hand (docs/marcia.md).
#include "compiler/orario_treno.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "compiler/diagnostica.h"
#include "platform/piattaforma_memoria.h"
#include "tests/coppia_orario.h"

namespace scenario {
namespace {

esito_compilazione compila_orario(const std::vector<std::string>& treno = prova::kTrenoOrario) {
  piattaforma_memoria p;
  return compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario), prova::testo_crlf(treno),
                       false);
}

TEST(OrarioTreno, SezioniCalcolateAMano) {
  const esito_compilazione e = compila_orario();
  const analisi_orario o = analizza_orario(e.m);
  ASSERT_EQ(o.stazioni.size(), 3u);
  EXPECT_EQ(o.stazioni[1].nome, "COLLE");
  EXPECT_EQ(o.stazioni[1].riga, 10);
  EXPECT_TRUE(o.stazioni[1].ferma);
  ASSERT_EQ(o.sezioni.size(), 2u);
  // 25 m/s reached in 390.6 m (31.25 s), the stop in 625 m (50 s),
  // 3984.4 m at 25 m/s.
  EXPECT_NEAR(o.sezioni[0].corsa, 240.625, 0.01);
  EXPECT_NEAR(o.sezioni[0].minimo, 270.625, 0.01);  // the dwell at COLLE, 30 s
  EXPECT_NEAR(o.sezioni[0].margine, -90.625, 0.01);
  // Up 31.25 s, 1262.15 m at 25 m/s, down to 60 km/h 16.67 s, 600 m at
  // 16.67 m/s to 100 m past the slowdown (36 s), up 10.42 s, 557.99 m at
  // 25 m/s, the stop 50 s; no dwell at the destination.
  const double colle_monte = 31.25 + 1262.1528 / 25 + 50.0 / 3 + 36 + 25.0 / 2.4 + 557.9861 / 25 + 50;
  EXPECT_NEAR(o.sezioni[1].corsa, colle_monte, 0.01);
  EXPECT_NEAR(o.sezioni[1].margine, 420 - colle_monte, 0.01);
}

// Timed stop to stop, without the whole run, the sections come out the
// same: the train stands at every stop, so no run reaches past one.
TEST(OrarioTreno, SenzaLaCorsaInteraLeStesseSezioni) {
  const esito_compilazione e = compila_orario();
  const analisi_orario intera = analizza_orario(e.m);
  const analisi_orario a_tratti = analizza_orario(e.m, {}, false);
  ASSERT_EQ(a_tratti.sezioni.size(), intera.sezioni.size());
  ASSERT_EQ(intera.sezioni.size(), 2u);
  for (std::size_t i = 0; i < intera.sezioni.size(); ++i) {
    EXPECT_NEAR(a_tratti.sezioni[i].corsa, intera.sezioni[i].corsa, 1e-6) << i;
    EXPECT_NEAR(a_tratti.sezioni[i].margine, intera.sezioni[i].margine, 1e-6) << i;
  }
}

TEST(OrarioTreno, AvvisoAllaRigaDellaStazione) {
  esito_compilazione e = compila_orario();
  EXPECT_EQ(e.fine, conclusione::pulita);  // a warning: no fault
  ASSERT_EQ(e.m.avvisi.size(), 1u);
  EXPECT_EQ(e.m.avvisi[0].tipo, avviso_orario);
  EXPECT_EQ(e.m.avvisi[0].file, 2);
  EXPECT_EQ(e.m.avvisi[0].riga, 10);
  EXPECT_EQ(e.m.avvisi[0].posizione, 5000);
  EXPECT_EQ(e.m.avvisi[0].testo,
            "COLLE alle 7:33: il treno ci arriva al più presto alle 7:34:01 e ne riparte alle 7:34:31 "
            "(da PIANURA 7:30, 5 km)");
  const std::vector<diagnosi> d = diagnosi_del_modello(e.m, {"linea.txt", "treno.txt"});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FALSE(d[0].errore);
  EXPECT_EQ(riga_diagnosi(d[0]).rfind("treno.txt:10: avviso: [orario]: COLLE alle 7:33", 0), 0u) << riga_diagnosi(d[0]);
}

TEST(OrarioTreno, TempiCheSiTengono) {
  // With the rates of the hand calculations, PIANURA to COLLE takes 250 s.
  {
    const analisi_orario tondi = analizza_orario(compila_orario().m, prova::parametri_tondi());
    EXPECT_NEAR(tondi.sezioni[0].corsa, 250.0, 0.01);
  }
  // Time enough at COLLE, a passing point not stopped at, a station without
  // time, and the destination's arrival past midnight.
  std::vector<std::string> t = prova::kTrenoOrario;
  t[8] = "stazione, 0, 4, 600, 1, 0, 0, 4,1,0, 2,1,1, 1, 23,50,0, PIANURA";
  t[9] = "stazione, 5000, 27, 300, 0, 0, 0, 0,0,0, 0,0,0, 30, 23,54,10, P.M. COLLE";
  t[10] = "stazione, 9000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 0,0,0, MONTE";
  esito_compilazione e = compila_orario(t);
  for (const avviso& a : e.m.avvisi) EXPECT_NE(a.tipo, avviso_orario) << a.testo;
  const analisi_orario o = analizza_orario(e.m);
  EXPECT_TRUE(o.stazioni[1].transito);
  EXPECT_FALSE(o.stazioni[1].ferma);
  ASSERT_EQ(o.sezioni.size(), 1u);  // MONTE has no time

  t[10] = "stazione, 9000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 0,1,0, MONTE";
  e = compila_orario(t);
  const analisi_orario dopo = analizza_orario(e.m);
  ASSERT_EQ(dopo.sezioni.size(), 2u);
  // 23:54:10 to 0:01:00 is 410 s.
  EXPECT_NEAR(dopo.sezioni[1].margine + dopo.sezioni[1].minimo, 410.0, 1e-9);
  EXPECT_GT(dopo.sezioni[1].margine, 0.0);
}

// A profile that starts past the first station leaves the train standing:
// the profile's slip, told by nothing here.
TEST(OrarioTreno, LimiteZeroNessunAvviso) {
  std::vector<std::string> t = prova::kTrenoOrario;
  t[5] = "velocita, 1000, 90";
  const esito_compilazione e = compila_orario(t);
  for (const avviso& a : e.m.avvisi) EXPECT_NE(a.tipo, avviso_orario) << a.testo;
  const analisi_orario o = analizza_orario(e.m);
  ASSERT_EQ(o.sezioni.size(), 2u);
  EXPECT_FALSE(std::isfinite(o.sezioni[0].corsa));
  EXPECT_TRUE(std::isfinite(o.sezioni[1].corsa));
}

TEST(OrarioTreno, OraScritta) {
  EXPECT_EQ(ora_scritta(7 * 3600 + 35 * 60), "7:35");
  EXPECT_EQ(ora_scritta(7 * 3600 + 38 * 60 + 10), "7:38:10");
  EXPECT_EQ(ora_scritta(86400 + 5), "0:00:05");
}

}  // namespace
}  // namespace scenario
