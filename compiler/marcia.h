// The least running time of the train: the fastest run that the speed
// limits, the slowdowns and the stops allow, with a constant acceleration
// and a constant braking rate (docs/marcia.md gives the model, its constants
// and a worked example). Plain data in, the speed and the time of every
// metre out; nothing of the model is changed.
#ifndef COMPILER_MARCIA_H_
#define COMPILER_MARCIA_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "compiler/modello.h"

namespace scenario {

// A slowdown as the run sees it: its speed holds for the train's front from
// `inizio` until the whole train is past `fine`.
struct rallentamento_marcia {
  int32_t inizio = 0;    // m
  int32_t fine = 0;      // m
  int32_t velocita = 0;  // km/h
};

// What the run is computed from.
struct dati_marcia {
  std::vector<int32_t> limiti;  // km/h in force on each 50 m cell, cell k from metre 50 k
  std::vector<rallentamento_marcia> rallentamenti;
  int32_t vetture = 0;
  int32_t percentuale_frenata = 0;
};

struct parametri_marcia {
  double accelerazione = 0.8;         // m/s²
  double frenatura_per_punto = 0.005; // m/s² per point of braked-weight percentage
  double frenatura_minima = 0.1;      // m/s², whatever the percentage
  double lunghezza_vettura = 25.0;    // m
};

// The braking rate and the train's length that the run uses.
double frenatura(const dati_marcia& d, const parametri_marcia& p);
double lunghezza_treno(const dati_marcia& d, const parametri_marcia& p);

// The fastest run from metre `da` to metre `a`, standing at `da`, at `a` and
// at every position of `fermate` between them. Index i is metre da + i.
struct corsa_minima {
  int32_t da = 0;
  std::vector<double> limite;    // m/s: the limit in force at the metre
  std::vector<double> velocita;  // m/s: the fastest speed there
  std::vector<double> tempo;     // s from `da`, stops' dwell not included, the metres not run left out
  std::vector<int32_t> fermi;    // how many metres from `da` the train cannot run (a limit of 0 at both ends)
  // Empty for a whole run; else the only metres that `tempo` and `fermi`
  // hold, in this order (tempi_piu_brevi).
  std::vector<int32_t> metri;

  int32_t a() const { return da + static_cast<int32_t>(velocita.size()) - 1; }
  // Seconds from metre x to metre y (each clamped into the run; for a run of
  // some metres only, two of them); +inf when a limit of 0 lies between them.
  double tempo_tra(int32_t x, int32_t y) const;
  // Seconds from `da` to metre x.
  double tempo_a(int32_t x) const { return tempo_tra(da, x); }
};

corsa_minima corsa_piu_breve(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                             const parametri_marcia& p = {});

// One metre of that run.
struct metro_corsa {
  std::size_t indice = 0;  // from `da`
  double limite = 0.0;
  double velocita = 0.0;
  double tempo = 0.0;
  int32_t fermi = 0;
};

// The same run handed over metre by metre from `da` to `a`, the values of
// corsa_piu_breve to the bit, holding only the stretch between two stops
// that it is in: the train stands at each stop, so no stretch reaches past
// one. Nothing when a < da.
void percorri_corsa(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                    const std::function<void(const metro_corsa&)>& al_metro, const parametri_marcia& p = {});

// The same run's times at the given metres only, each clamped into the run,
// walked with percorri_corsa: a timetable's check needs no more.
corsa_minima tempi_piu_brevi(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                             const std::vector<int32_t>& metri, const parametri_marcia& p = {});

// The speed profile of the compiled cells, the slowdowns placed (start cell
// and end cell, with the start's position as written) and the train's
// consist.
dati_marcia dati_marcia_del_modello(const modello& m);

}  // namespace scenario

#endif  // COMPILER_MARCIA_H_
