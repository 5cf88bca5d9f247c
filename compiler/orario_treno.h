// The timetable against the least running time: for every pair of
// consecutive timed stations, the least time the train needs and the
// timetable's slack, and a warning at the station that cannot be reached in
// time.
#ifndef COMPILER_ORARIO_TRENO_H_
#define COMPILER_ORARIO_TRENO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/marcia.h"
#include "compiler/modello.h"

namespace scenario {

struct stazione_orario {
  int voce = 0;            // its item
  int riga = 0;            // the line of its record in the train description, 0 when unknown
  int32_t posizione = 0;   // m
  std::string nome;        // ANSI
  int32_t orario = 0;      // seconds since midnight; 0: the station has no time
  bool transito = false;   // a passing point ("P.M. ..."): the train does not stop
  bool ferma = false;      // the train stands there (origin, destination, timed stops)
  int32_t sosta = 0;       // s, the dwell before its time at a stop on the way: its fourth attribute
};

// From the departure (or passing) at `da` to the time the timetable gives
// at `a`: the departure there, the passing, or the arrival at the
// destination.
struct sezione_orario {
  std::size_t da = 0, a = 0;  // indices into `stazioni`
  double corsa = 0.0;         // s, the least running time
  double minimo = 0.0;        // s, corsa plus the dwell at `a` when the train stops there and goes on
  double margine = 0.0;       // s, the timetable's time less minimo (negative: it cannot be kept)
};

struct analisi_orario {
  std::vector<stazione_orario> stazioni;  // in the order of travel
  std::vector<sezione_orario> sezioni;
  parametri_marcia parametri;
  // What the run from the first station to the last is computed from, to
  // walk it again (percorri_corsa): the stations' stops in `fermate`.
  dati_marcia dati;
  std::vector<int32_t> fermate;
};

// Nothing when the model has fewer than two stations or no track. The
// sections timed on the whole run (`con_corsa`, as its walk gives them to
// the bit) or stop to stop (alike to a microsecond).
analisi_orario analizza_orario(const modello& m, const parametri_marcia& p = {}, bool con_corsa = true);

// "7:35" or "7:35:20".
std::string ora_scritta(int64_t secondi);

// The warning's text for a section whose margin is negative and whose
// running time is finite.
std::string testo_orario_impossibile(const analisi_orario& o, const sezione_orario& s);

// Records the warning `orario` at the line of every station whose time
// cannot be kept.
void avvisa_orari(modello& m, const parametri_marcia& p = {});

}  // namespace scenario

#endif  // COMPILER_ORARIO_TRENO_H_
