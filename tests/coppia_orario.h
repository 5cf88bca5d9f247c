// A small pair whose run is worked out by hand (docs/marcia.md): 90 km/h
// from PIANURA to COLLE (5 km, too little time) and on to MONTE (4 km), with
// a 60 km/h slowdown, and a 60 km/h step in the profile over it.
#ifndef TESTS_COPPIA_ORARIO_H_
#define TESTS_COPPIA_ORARIO_H_

#include <string>
#include <vector>

#include "compiler/marcia.h"
#include "tests/coppia_prova.h"

namespace scenario::prova {

inline const std::vector<std::string> kLineaOrario = {
    "[generale]",
    "lunghezza percorso, 10000",
    "progressiva chilometrica uno, 0, 20000, 0",
    "[pendenze]",
    "pendenza, 0, 0",
    "[fine]"};

// COLLE is on line 10.
inline const std::vector<std::string> kTrenoOrario = {
    "[generale]",
    "numero vetture, 4",
    "percentuale massa frenata, 100",
    "orologio, 7 29 40",
    "aderenza, 0, 100",
    "velocita, 0, 90",
    "velocita, 7000, 60",
    "velocita, 7600, 90",
    "stazione, 0, 4, 600, 1, 0, 0, 4,1,0, 2,1,1, 1, 7,30,0, PIANURA",
    "stazione, 5000, 27, 300, 0, 0, 0, 0,0,0, 0,0,0, 30, 7,33,0, COLLE",
    "stazione, 9000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 7,40,0, MONTE",
    "rallentamento, 7000, 60, 500, 0, 1, 0",
    "[fine]"};

// Rates kept round for the hand calculations: 0.5 m/s² both ways at 100 %.
// COLLE's dwell is its fourth attribute, 30 s.
inline parametri_marcia parametri_tondi() {
  parametri_marcia p;
  p.accelerazione = 0.5;
  p.frenatura_per_punto = 0.005;
  p.lunghezza_vettura = 25.0;
  return p;
}

}  // namespace scenario::prova

#endif  // TESTS_COPPIA_ORARIO_H_
