/*
 * Runs one compile in a fixed order: prepare the model, read the descriptions, complete and check
 * it, then write the files unless a final report ended the run or the caller declined; a system
 * failure returns with the partial model.
 */
#include "compiler/compilazione.h"

#include "compiler/file_uscita.h"
#include "compiler/memorizza.h"

namespace scenario {

risultato_compilazione compila(piattaforma& p, const identita& id, bool geometria) {
  return compila(p, id, geometria, {});
}

risultato_compilazione compila(piattaforma& p, const identita& id, bool geometria,
                               const std::function<bool(const modello&)>& scrivere) {
  risultato_compilazione r;
  r.m.nome_linea = id.nome_linea;
  r.m.numero_treno = id.numero_treno;
  try {
    // memorizza_percorso, with the choice before the files.
    prepara_memorizzazione(r.m, geometria ? 1 : 0);
    memorizza_dati(p, r.m);
    r.rapporto = completa_per_scrivere(p, r.m);
    if (!r.rapporto) {
      // An empty `scrivere` means the files are always written.
      if (!scrivere || scrivere(r.m)) {
        scrivi_file_compilati(p, r.m);
      } else {
        r.trattenuti = true;
      }
    }
  } catch (const errore_sistema& e) {
    r.sistema = e;
  }
  return r;
}

}  // namespace scenario
