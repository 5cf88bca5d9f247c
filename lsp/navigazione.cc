/*
 * Finds the records an editor links to a given record, in its own description and, when given, in
 * its partner's. Each result is reported as a document index (0 own, 1 the other), a row and a
 * keyword span. Near objects are found by comparing the compiled cells of records, computed by
 * walking each document in order so the profiles' cursors advance as the compile's. Station
 * references compare the first value of signals and similar records against a stretch derived from
 * the station's values.
 */
#include "lsp/navigazione.h"

#include <string_view>

#include "compiler/celle_record.h"

namespace scenario::lsp {
namespace {

// The cells of one record; oggetto is false for the pendenza, velocita and aderenza records, which
// are never reported as near objects.
struct celle_riga {
  int riga;
  bool oggetto;
  std::vector<int64_t> celle;
};

// The cells of every record of a document, in order (the profiles'
// cursors need it).
std::vector<celle_riga> tutte_le_celle(const documento& d) {
  std::vector<celle_riga> r;
  cursori_profili cursori;
  for (int n = 0; n < static_cast<int>(d.righe.size()); ++n) {
    const riga_descrizione& x = d.righe[static_cast<std::size_t>(n)];
    if (!x.record) continue;
    std::vector<int64_t> numeri;
    for (const valore_scritto& v : valori_scritti(x)) numeri.push_back(numero_scritto(v.testo));
    const std::string_view parola = x.record->parola;
    celle_riga c{n, parola != "pendenza" && parola != "velocita" && parola != "aderenza", {}};
    for (const cella_record& k : celle_del_record(parola, numeri, cursori)) c.celle.push_back(k.cella);
    // Records with no cells are dropped, so a row missing here has nothing to compare and yields
    // an empty result.
    if (!c.celle.empty()) r.push_back(std::move(c));
  }
  return r;
}

}  // namespace

std::vector<luogo_vicino> oggetti_vicini(const documento& d, int riga, const documento* altro) {
  std::vector<luogo_vicino> r;
  const std::vector<celle_riga> proprie = tutte_le_celle(d);
  std::vector<int64_t> cercate;
  for (const celle_riga& c : proprie) {
    if (c.riga == riga) cercate = c.celle;
  }
  if (cercate.empty()) return r;
  // Two records are near when any of their cells differ by at most one: with 43 sought, 42 and 44
  // match and 45 does not.
  const auto vicina = [&](const celle_riga& c) {
    for (const int64_t a : c.celle) {
      for (const int64_t b : cercate) {
        if (a - b >= -1 && a - b <= 1) return true;
      }
    }
    return false;
  };
  const documento* documenti[2] = {&d, altro};
  for (int k = 0; k < 2; ++k) {
    if (!documenti[k]) continue;
    // The other document's cells are computed afresh with its own cursors; the record itself is
    // skipped only in its own document.
    for (const celle_riga& c : k == 0 ? proprie : tutte_le_celle(*documenti[k])) {
      if (!c.oggetto || (k == 0 && c.riga == riga) || !vicina(c)) continue;
      const campo_riga& parola = documenti[k]->righe[static_cast<std::size_t>(c.riga)].campi.front();
      r.push_back({k, c.riga, parola.da, parola.a});
    }
  }
  return r;
}

std::vector<luogo_vicino> riferimenti_stazione(const documento& d, int riga, const documento* altro) {
  std::vector<luogo_vicino> r;
  if (riga < 0 || static_cast<std::size_t>(riga) >= d.righe.size()) return r;
  const riga_descrizione& s = d.righe[static_cast<std::size_t>(riga)];
  if (!s.record || std::string_view(s.record->parola) != "stazione") return r;
  const std::vector<valore_scritto> v = valori_scritti(s);
  if (v.size() < 3) return r;
  const long long p = numero_scritto(v[0].testo), tipo = numero_scritto(v[1].testo), l = numero_scritto(v[2].testo);
  const long long a3 = v.size() > 5 ? numero_scritto(v[5].testo) : 0;
  // For example, p = 1000 and l = 400 give 800..1200, or 800..1250 when the sixth value is not
  // zero. Types 5 and 6 reach from p - l to p + 150, types 7 and 8 from p - l to p + l, and both
  // ends are inclusive.
  long long inizio = p - l / 2, fine = p + l / 2 + (a3 != 0 ? 50 : 0);
  if (tipo == 5 || tipo == 6) {
    inizio = p - l;
    fine = p + 150;
  } else if (tipo == 7 || tipo == 8) {
    inizio = p - l;
    fine = p + l;
  }
  // The station itself comes first in the result, as document 0.
  r.push_back({0, riga, s.campi.front().da, s.campi.front().a});
  const documento* documenti[2] = {&d, altro};
  for (int k = 0; k < 2; ++k) {
    if (!documenti[k]) continue;
    for (int n = 0; n < static_cast<int>(documenti[k]->righe.size()); ++n) {
      const riga_descrizione& x = documenti[k]->righe[static_cast<std::size_t>(n)];
      if (!x.record || (k == 0 && n == riga)) continue;
      const std::string_view parola = x.record->parola;
      if (parola != "segnale" && parola != "rallentamento" && parola != "abbattimento" && parola != "cartello_indicatore" &&
          parola != "indicatori_vmax" && parola != "montagna") {
        continue;
      }
      const std::vector<valore_scritto> w = valori_scritti(x);
      if (w.empty()) continue;
      // A record's place is its first value only.
      const long long q = numero_scritto(w[0].testo);
      if (q >= inizio && q <= fine) r.push_back({k, n, x.campi.front().da, x.campi.front().a});
    }
  }
  return r;
}

}  // namespace scenario::lsp
