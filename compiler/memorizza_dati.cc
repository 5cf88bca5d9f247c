#include <new>
#include <string>
#include <utility>

#include "compiler/guasti.h"
#include "compiler/esecuzione.h"
#include "compiler/lettori.h"
#include "compiler/memorizza.h"
#include "common/nomi.h"

namespace scenario {
namespace {

// The failure exit: both descriptions go where they still exist, and the
// reading ends with code 25. A failure here is the system's, not the data's,
// and is left to the run.
// `motivo` says what failed, for whoever reads the faults.
void uscita_per_errore(piattaforma& p, modello& m, std::string motivo) {
  for (file_scenario f : {file_scenario::descrizione_linea, file_scenario::descrizione_treno}) {
    if (p.esiste(nome_file(p, m.nome_linea, m.numero_treno, f))) {
      p.elimina(nome_file(p, m.nome_linea, m.numero_treno, f));
    }
  }
  registra_fallimento(m, std::move(motivo));
}

// A failure of the system (a description that cannot be opened, read or
// deleted) is not the data's: it leaves the reading as it is, so that no
// set is compiled from part of the descriptions and the run stops.
template <class Lettura>
bool con_uscita_per_errore(piattaforma& p, modello& m, Lettura leggi) {
  std::string motivo;
  try {
    return leggi();
  } catch (const errore_esecuzione& e) {
    motivo = e.what();
  } catch (const std::bad_alloc&) {
    motivo = "memoria esaurita";
  }
  uscita_per_errore(p, m, std::move(motivo));
  return false;
}

}  // namespace

bool memorizza_linea(piattaforma& p, modello& m, consegna_linea& c) {
  return con_uscita_per_errore(p, m, [&] { return leggi_linea(p, m, c); });
}

void memorizza_treno(piattaforma& p, modello& m, const consegna_linea& c) {
  con_uscita_per_errore(p, m, [&] {
    leggi_treno(p, m, c);
    return true;
  });
}

void fine_memorizzazione(modello& m) {
  m.sorgente_file = 0;
  m.sorgente_riga = 0;
}

void memorizza_dati(piattaforma& p, modello& m) {
  consegna_linea c;
  if (memorizza_linea(p, m, c)) memorizza_treno(p, m, c);
  fine_memorizzazione(m);
}

}  // namespace scenario
