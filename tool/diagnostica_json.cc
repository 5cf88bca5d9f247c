/*
 * Turns a compile's model and diagnoses into JSON values for the tool's --json output: counts of
 * the diagnoses dropped beyond the per-kind cap, one object for each reading that stopped, and one
 * object for each diagnosis. Each function builds a fresh json value and returns it without
 * writing anything.
 */
#include "tool/diagnostica_json.h"

#include <string>
#include <utility>

namespace scenario {

// Faults are keyed by their code as decimal text and warnings by their name. Only kinds whose
// count exceeds kDiagnosiPerGenere appear, each with the excess, so a count of kDiagnosiPerGenere
// + 250 gives 250.
json json_omessi(const modello& m) {
  json o;
  o["errori"] = json::object();
  o["avvisi"] = json::object();
  for (const auto& [codice, n] : m.guasti_contati) {
    if (n > kDiagnosiPerGenere) o["errori"][std::to_string(codice)] = n - kDiagnosiPerGenere;
  }
  for (const auto& [tipo, n] : m.avvisi_contati) {
    if (n > kDiagnosiPerGenere) o["avvisi"][nome_avviso(tipo)] = n - kDiagnosiPerGenere;
  }
  return o;
}

json json_arresti(const modello& m, const nomi_sorgenti& nomi) {
  json r = json::array();
  for (const arresto_lettura& a : m.arresti) {
    json o;
    o["file"] = nome_sorgente(a.file, nomi);
    o["riga"] = a.riga;
    o["codice"] = a.codice;
    o["dalla_riga"] = a.dalla_riga;
    o["non_compilati"] = a.non_compilati;
    o["treno_non_letto"] = a.treno_non_letto;
    o["record_treno"] = a.record_treno;
    o["mancano"] = a.mancano;
    o["testo"] = testo_arresto(a, nomi);
    r.push_back(std::move(o));
  }
  return r;
}

json json_diagnosi(const diagnosi& d) {
  json o;
  // Anything other than an error is labelled a warning.
  o["gravita"] = d.errore ? "errore" : "avviso";
  // A warning's kind is told by name only: its number is no fault code.
  o["codice"] = d.avviso ? json(nullptr) : json(d.codice);
  if (d.avviso) o["tipo"] = nome_avviso(d.codice);
  // Missing values become null rather than zero or empty: the position only when con_posizione is
  // set, row and column only when positive, and the width only when a column exists.
  o["posizione"] = d.con_posizione ? json(d.posizione) : json(nullptr);
  o["file"] = d.file.empty() ? json(nullptr) : json(d.file);
  o["riga"] = d.riga > 0 ? json(d.riga) : json(nullptr);
  o["colonna"] = d.colonna > 0 ? json(d.colonna) : json(nullptr);
  o["larghezza"] = d.colonna > 0 ? json(d.larghezza) : json(nullptr);
  o["testo"] = d.testo;
  o["compilato"] = d.compilato;
  o["correlati"] = json::array();
  for (const luogo_correlato& c : d.correlati) {
    json x;
    x["file"] = c.file;
    x["riga"] = c.riga > 0 ? json(c.riga) : json(nullptr);
    x["testo"] = c.testo;
    o["correlati"].push_back(std::move(x));
  }
  // The same one-line text that riga_diagnosi gives standard error, so a script can show it
  // unchanged.
  o["messaggio"] = riga_diagnosi(d);
  return o;
}

}  // namespace scenario
