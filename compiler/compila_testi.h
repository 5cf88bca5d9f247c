// The compile command: the program's own compiler driver run on an author's
// two descriptions. The author's files are only read: the compiler works on
// copies served from memory under the names it asks for, so that the
// deletions of the readers touch nothing on disk, and only the three binary
// files reach the output folder.
#ifndef COMPILER_COMPILA_TESTI_H_
#define COMPILER_COMPILA_TESTI_H_

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/identita.h"
#include "compiler/modello.h"
#include "platform/piattaforma.h"

namespace scenario {

// How a compile ended; the tool turns it into its exit status.
enum class conclusione {
  pulita,      // compiled with no fault
  con_guasti,  // compiled, and faults were recorded
  rapporto,    // the run ended through the error report: no file written
  sistema,     // an identity, a description or a file that could not be used
};

// Forwards to the platform of the output folder, except the two description
// names of the identity, which live in memory: asking for them, reading or
// deleting them never reaches the disk.
class piattaforma_autore : public piattaforma_inoltro {
 public:
  piattaforma_autore(piattaforma& uscita, const std::string& nome_linea, const std::string& numero_treno,
                     std::string linea, std::string treno);

  bool esiste(const std::string& nome) override;
  void elimina(const std::string& nome) override;
  void sostituisci(const std::string& temporaneo, const std::string& nome) override;
  // The binary files go to the folder as they are made, never held whole.
  std::string scrivi_temporaneo_posizionato(const std::string& nome,
                                            const std::function<pezzo_posizionato()>& prossimo) override {
    return base().scrivi_temporaneo_posizionato(nome, prossimo);
  }
  using piattaforma::leggi;
  std::string leggi(const std::string& nome, std::size_t massimo) override;
  void mostra_attesa() override {}
  std::vector<std::string> scritti;  // names put in place, in order, once each

  // The two descriptions exist again, as they were, and deleting them is
  // then harmless: for a reading for diagnosis only.
  void per_diagnosi() {
    eliminati_.clear();
    diagnosi_ = true;
  }

 private:
  bool in_memoria(const std::string& nome) const { return nomi_.count(nome) != 0; }

  std::set<std::string> nomi_;                // the two description names
  std::map<std::string, std::string> copie_;  // those of them that were given
  std::set<std::string> eliminati_;           // those of them deleted since
  bool diagnosi_ = false;
};


// Why an identity cannot be used ("" when it can): a text that the ANSI code
// page cannot hold, or that cannot stand in a file name.
std::string identita_inservibile(piattaforma& p, const identita& id);

struct esito_compilazione {
  conclusione fine = conclusione::pulita;
  modello m;                           // as far as the compile got
  std::string rapporto;                // " Errore n. ..." when the run ended through it
  std::string codice_rapporto;         // the code text of that report
  std::vector<std::string> scritti;    // full names of the files written
  std::string errore;                  // for conclusione::sistema: what could not be done
  std::string ripristino;              // what was done first for a run killed in the folder
  // The compile had faults and the folder held a set already, which was
  // kept: nothing was written.
  bool trattenuti = false;
};

// Why the two descriptions look given in the wrong order ("" when they do
// not): the one given as the line holds more train records than line
// records, and the other the reverse.
std::string descrizioni_scambiate(std::string_view linea, std::string_view treno);
// Whether the one given as the line holds more train records than line
// records: without that no train makes descrizioni_scambiate speak.
bool linea_come_treno(std::string_view linea);

// Compiles the two descriptions (their bytes, ANSI) into the folder of
// `uscita`, as the program does; `geometria` false leaves the line geometry
// out. System failures while writing end as conclusione::sistema. A reading that
// stopped is read on to its end for the faults past the stop, unless
// `oltre_arresto` is false: for a caller that wants the files and their
// verdict only, this second reading is most of the cost of such a compile.
// `scrivere`, when given, decides on the compiled model whether the files
// are written (compila).
esito_compilazione compila_testi(piattaforma& uscita, const identita& id, std::string linea, std::string treno,
                                 bool geometria, bool oltre_arresto = true,
                                 const std::function<bool(const modello&)>& scrivere = {});

}  // namespace scenario

#endif  // COMPILER_COMPILA_TESTI_H_
