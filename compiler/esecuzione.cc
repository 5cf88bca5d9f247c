/*
 * Records faults and the origins of placed objects in the model. Each fault sets the latest code
 * and raises the counters, but only the first kDiagnosiPerGenere of a code are kept as entries.
 * Kept entries are numbered in one sequence with the warnings. registra_fallimento goes through
 * registra and attaches its reason only when an entry was actually kept.
 */
#include "compiler/esecuzione.h"

#include "compiler/guasti.h"

namespace scenario {

void registra(modello& m, int32_t codice) {
  m.codice_errore = codice;
  ++m.guasti_registrati;
  // The counters go up before the cap is checked, so totals include dropped faults: past the cap,
  // a fault updates codice_errore and the counts but adds no entry.
  if (++m.guasti_contati[codice] > kDiagnosiPerGenere) return;
  guasto g;
  g.codice = codice;
  g.posizione = m.posizione_errore;
  g.file = m.sorgente_file;
  g.riga = m.sorgente_riga;
  g.ordine = static_cast<int>(m.guasti.size() + m.avvisi.size());
  m.guasti.push_back(std::move(g));
}

void registra(modello& m, int32_t codice, int32_t posizione) {
  m.posizione_errore = posizione;
  registra(m, codice);
}

void annota_provenienza(modello& m, genere_provenienza genere, int32_t metro, int64_t cella, int32_t voce) {
  if (m.sorgente_file == 0) return;
  provenienza o;
  o.genere = genere;
  o.file = static_cast<uint8_t>(m.sorgente_file);
  o.riga = m.sorgente_riga;
  o.metro = metro;
  o.cella = static_cast<int32_t>(cella);
  o.voce = voce;
  // Consecutive notes for the same kind, cell and entry collapse into one, so a cell written again
  // by the next note keeps only its latest origin.
  if (!m.provenienze.empty() && m.provenienze.back().genere == genere && m.provenienze.back().cella == o.cella &&
      m.provenienze.back().voce == voce) {
    m.provenienze.back() = o;
  } else {
    m.provenienze.push_back(o);
  }
}

void registra_fallimento(modello& m, std::string motivo) {
  // On a line whose fields are separated by tabs the record took values
  // from the lines after it: that, not the value, is the author's slip.
  if (m.righe_tabulate.count({m.sorgente_file, m.sorgente_riga}) != 0) {
    motivo += "; su questa riga i campi sono separati da tabulazioni, che non li separano: il record ha preso i "
              "valori delle righe dopo";
  }
  const std::size_t prima = m.guasti.size();
  registra(m, codice_lettura);
  // Comparing sizes tells whether registra kept an entry; past the cap there is none, and the
  // reason is dropped.
  if (m.guasti.size() > prima) m.guasti.back().dettaglio = std::move(motivo);
}

}  // namespace scenario
