// The least running time against hand calculations (docs/marcia.md).
#include "compiler/marcia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace scenario {
namespace {

// km/h on every 50 m cell from metre `da` (inclusive) to `a` (exclusive).
void limite(dati_marcia& d, int32_t da, int32_t a, int32_t v) {
  if (d.limiti.size() < static_cast<std::size_t>(a / 50)) d.limiti.resize(static_cast<std::size_t>(a / 50));
  for (int32_t k = da / 50; k < a / 50; ++k) d.limiti[static_cast<std::size_t>(k)] = v;
}

// Rates kept round for the hand calculations: 0.5 m/s² both ways.
parametri_marcia tondi() {
  parametri_marcia p;
  p.accelerazione = 0.5;
  p.frenatura_per_punto = 0.005;
  return p;
}

TEST(Marcia, CasiCalcolatiAMano) {
  struct tratto {
    int32_t da, a, kmh;
  };
  struct caso {
    std::string nome;
    int32_t da, a;
    std::vector<int32_t> fermate;
    int32_t punto;  // where the time is checked besides the end
    double al_punto, alla_fine;
    std::vector<tratto> limiti;
    std::vector<rallentamento_marcia> rallentamenti = {};
    int32_t vetture = 0;
    int32_t percentuale_frenata = 100;
  };
  const std::vector<caso> casi = {
      // 72 km/h = 20 m/s: 400 m and 40 s to reach it, as many to stop, 1200 m
      // at 20 m/s between.
      {"limite costante", 0, 2000, {}, 400, 40.0, 140.0, {{0, 2050, 72}}},
      // 20 m/s to 1000 m, then 10 m/s: up in 400 m (40 s), 300 m at 20 m/s
      // (15 s), down to 10 m/s in 300 m (20 s), 1900 m at 10 m/s (190 s),
      // the stop in 100 m (20 s).
      {"un cambio di limite", 0, 3000, {}, 1000, 75.0, 285.0, {{0, 1000, 72}, {1000, 3050, 36}}},
      // A 36 km/h slowdown from 2000 to 2500 m and 4 cars (100 m): 10 m/s
      // held to 2600 m. Up 40 s, 1300 m at 20 m/s (65 s), down 20 s, 600 m at
      // 10 m/s (60 s), up again 300 m (20 s), 1700 m at 20 m/s (85 s), stop
      // 40 s.
      {"un rallentamento", 0, 5000, {}, 2600, 185.0, 330.0, {{0, 5050, 72}}, {{2000, 2500, 36}}, 4},
      // The same slowdown with a second one inside it at its speed and a third
      // over both at the line's speed: nothing changes.
      {"rallentamenti sovrapposti", 0, 5000, {}, 2600, 185.0, 330.0, {{0, 5050, 72}},
       {{2000, 2500, 36}, {2300, 2400, 36}, {1000, 3000, 72}}, 4},
      // A stop halfway: two runs of 2000 m, 140 s each.
      {"una fermata", 0, 4000, {2000}, 2000, 140.0, 280.0, {{0, 4050, 72}}},
      // Too short to reach the limit: up to 10 m/s in 100 m (20 s), down in
      // 100 m (20 s).
      {"senza tratto costante", 0, 200, {}, 100, 20.0, 40.0, {{0, 250, 72}}},
      // 120 % braked weight brakes at 0.6 m/s²: the stop from 20 m/s takes
      // 333.3 m and 33.3 s; 1266.7 m at 20 m/s (63.3 s).
      {"frenatura dalla percentuale", 0, 2000, {}, 400, 40.0, 40.0 + 1266.6667 / 20 + 100.0 / 3, {{0, 2050, 72}}, {},
       0, 120},
      // Starting from metre 1000 of the line: the same run as the first case.
      {"da un punto della linea", 1000, 3000, {}, 1400, 40.0, 140.0, {{0, 3050, 72}}},
  };
  for (const caso& c : casi) {
    dati_marcia d;
    for (const tratto& t : c.limiti) limite(d, t.da, t.a, t.kmh);
    d.rallentamenti = c.rallentamenti;
    d.vetture = c.vetture;
    d.percentuale_frenata = c.percentuale_frenata;
    const corsa_minima r = corsa_piu_breve(d, c.da, c.a, c.fermate, tondi());
    EXPECT_NEAR(r.tempo_a(c.punto), c.al_punto, 0.01) << c.nome;
    EXPECT_NEAR(r.tempo_a(c.a), c.alla_fine, 0.01) << c.nome;
    for (std::size_t i = 0; i < r.velocita.size(); ++i) {
      ASSERT_LE(r.velocita[i], r.limite[i] + 1e-9) << c.nome << " al metro " << c.da + static_cast<int32_t>(i);
    }
  }
}

TEST(Marcia, FrenaturaELunghezza) {
  const parametri_marcia p;
  dati_marcia d;
  for (auto [percentuale, attesa] : {std::pair{120, 0.6}, std::pair{100, 0.5}, std::pair{10, 0.1}, std::pair{0, 0.1},
                                     std::pair{-50, 0.1}}) {
    d.percentuale_frenata = percentuale;
    EXPECT_DOUBLE_EQ(frenatura(d, p), attesa) << percentuale;
  }
  d.vetture = 5;
  EXPECT_DOUBLE_EQ(lunghezza_treno(d, p), 125.0);
  d.vetture = -3;
  EXPECT_DOUBLE_EQ(lunghezza_treno(d, p), 0.0);
}

TEST(Marcia, LimiteZeroNonSiPercorre) {
  dati_marcia d;
  limite(d, 0, 2050, 72);
  limite(d, 1000, 1100, 0);
  d.percentuale_frenata = 100;
  const corsa_minima r = corsa_piu_breve(d, 0, 2000, {}, tondi());
  EXPECT_TRUE(std::isfinite(r.tempo_a(999)));
  EXPECT_TRUE(std::isinf(r.tempo_a(2000)));
  // Nothing when the end comes before the start.
  EXPECT_TRUE(corsa_piu_breve(d, 500, 400, {}).velocita.empty());
}

// The times at some metres only are those of the whole run, to the bit:
// the timetable's check takes them so, the chart the whole run.
TEST(Marcia, TempiAiMetriComeNellaCorsaIntera) {
  dati_marcia d;
  limite(d, 0, 6050, 100);
  limite(d, 2000, 2400, 40);
  limite(d, 4000, 4100, 0);
  d.rallentamenti.push_back({1000, 1300, 30});
  d.percentuale_frenata = 80;
  d.vetture = 6;
  const std::vector<int32_t> fermate = {3000};
  const std::vector<int32_t> metri = {-50, 0, 777, 1250, 2999, 3000, 3001, 3999, 4500, 6000, 7000};
  const corsa_minima intera = corsa_piu_breve(d, 0, 6000, fermate);
  const corsa_minima punti = tempi_piu_brevi(d, 0, 6000, fermate, metri);
  EXPECT_TRUE(punti.velocita.empty());
  for (int32_t x : metri) {
    for (int32_t y : metri) {
      const double a = intera.tempo_tra(x, y), b = punti.tempo_tra(x, y);
      EXPECT_TRUE(a == b || (std::isinf(a) && std::isinf(b))) << x << " -> " << y << ": " << a << " " << b;
    }
  }
  EXPECT_TRUE(std::isinf(punti.tempo_tra(3999, 4500)));
  EXPECT_GT(punti.tempo_tra(0, 2999), 0.0);
}

}  // namespace
}  // namespace scenario
