#include <iostream>
#include <ostream>
#include <string>

#include "platform/riga_comando.h"
#include "tool/comandi.h"

int main(int argc, char** argv) {
  scenario::prepara_processo();
  std::ios::sync_with_stdio(false);
  std::ostream& out = scenario::uscita_utf8();
  const int stato = scenario::strumento_scenario(scenario::argomenti_utf8(argc, argv), out, scenario::errore_utf8());
  // What could not be written is a failure, whatever the command said; a
  // stream that failed on the way was reported by the tool already.
  if (!out) return stato;
  if (const std::string perche = scenario::chiudi_uscita(out); !perche.empty()) {
    scenario::errore_utf8() << "scenario: errore: impossibile scrivere l'uscita standard: " << perche << '\n';
    return 3;
  }
  return stato;
}
