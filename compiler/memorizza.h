// The compiler driver and the reading of both descriptions.
#ifndef COMPILER_MEMORIZZA_H_
#define COMPILER_MEMORIZZA_H_

#include <cstdint>
#include <optional>
#include <string>

#include "compiler/lettori.h"
#include "compiler/modello.h"
#include "platform/piattaforma.h"

namespace scenario {

// A compile that must end the run through the error report: the code that
// the report shows. The compiler never shows it nor ends the process; its
// caller does.
struct rapporto_finale {
  std::string codice;
};

// Compiles the two descriptions in the platform's folder into `m` (whose
// nome_linea and numero_treno name the files) and writes the binary files;
// `j` non-zero also builds and writes the line geometry. Faults in the data
// are recorded in the model. When the reserved-field checks fail, or the line
// description gave no track, nothing is written and the report to show is
// returned. System failures leave it as errore_sistema.
[[nodiscard]] std::optional<rapporto_finale> memorizza_percorso(piattaforma& p, modello& m, int32_t j);

// Reads the line description, then the train description, deleting each once
// read. Every run-time failure inside ends here as code 25; a failure of the
// system (errore_sistema) leaves it, with the descriptions as they are.
void memorizza_dati(piattaforma& p, modello& m);

// memorizza_percorso in its steps, for a search that compiles one line with
// many trains and needs only the track: memorizza_percorso is
//   prepara_memorizzazione(m, j);
//   memorizza_dati(p, m)  (that is, c; if (memorizza_linea(p, m, c))
//                          memorizza_treno(p, m, c); fine_memorizzazione(m));
//   completa_per_scrivere(p, m), and the files written when it gives no
//   report.
// A model copied after memorizza_linea reads each train as the whole
// compile would.
void prepara_memorizzazione(modello& m, int32_t j);
bool memorizza_linea(piattaforma& p, modello& m, consegna_linea& c);  // true: the train follows
void memorizza_treno(piattaforma& p, modello& m, const consegna_linea& c);
void fine_memorizzazione(modello& m);
[[nodiscard]] std::optional<rapporto_finale> completa_per_scrivere(piattaforma& p, modello& m);

}  // namespace scenario

#endif  // COMPILER_MEMORIZZA_H_
