#include <string>

#include "compiler/codici.h"
#include "compiler/completamento.h"
#include "compiler/esecuzione.h"
#include "compiler/file_uscita.h"
#include "compiler/memorizza.h"
#include "compiler/voci.h"

namespace scenario {

void prepara_memorizzazione(modello& m, int32_t j) {
  m.calcola_tracciato = j;
  m.codice_errore = 0;
  pulisci_voci(m);
}

std::optional<rapporto_finale> completa_per_scrivere(piattaforma& p, modello& m) {
  // The line reader stopped before the track table existed: there is nothing
  // to complete, check or write, and the run must not look successful.
  if (m.celle.size() < 2) return rapporto_finale{std::to_string(m.codice_errore)};

  completa_tracciato(m);

  // The reserved fields: the fixed values and the two scenario codes must
  // find them free.
  voce& linea = m.voci[voce_linea];
  cella& c1 = m.celle[1];
  if (linea.gruppo_1a != 0 || c1.dato1 != 0) return rapporto_finale{"1250"};
  linea.gruppo_1a = kValoreFissoVoceLinea;
  c1.dato1 = kValoreFissoCellaUno;
  if (linea.orario != 0 || c1.dato2 != 0) return rapporto_finale{"1251"};
  linea.orario = codice_gara_st(p, m);
  c1.dato2 = codice_gara_og(p, m);
  return std::nullopt;
}

std::optional<rapporto_finale> memorizza_percorso(piattaforma& p, modello& m, int32_t j) {
  prepara_memorizzazione(m, j);
  memorizza_dati(p, m);
  if (std::optional<rapporto_finale> r = completa_per_scrivere(p, m)) return r;
  scrivi_file_compilati(p, m);
  return std::nullopt;
}

}  // namespace scenario
