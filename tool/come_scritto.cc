/*
 * Turns a compile's warning counts into a report of what was not compiled as written. Only kinds
 * that lose text are counted, and kinds the author accepts with a comma-separated list are
 * dropped. The accepted list is checked against the known kinds first; the counts are then keyed
 * by kind name and rendered as a line or as JSON.
 */
#include "tool/come_scritto.h"

#include <string_view>

#include "compiler/diagnostica.h"

namespace scenario {

std::optional<std::set<int32_t>> avvisi_accettati(const std::string& elenco, std::string& perche) {
  std::set<int32_t> r;
  std::size_t inizio = 0;
  // Using `<=` lets a final piece after the last comma be read. "parola,ordine" gives "parola" and
  // then "ordine", and the loop ends when `inizio` passes the length. Empty pieces, as in "a,,b"
  // or "", are skipped, so an empty list yields an empty set.
  while (inizio <= elenco.size()) {
    std::size_t fine = elenco.find(',', inizio);
    if (fine == std::string::npos) fine = elenco.size();
    const std::string nome = elenco.substr(inizio, fine - inizio);
    inizio = fine + 1;
    if (nome.empty()) continue;
    const int32_t tipo = avviso_per_nome(nome);
    // A kind number of 0 means the name matched no kind.
    if (tipo == 0) {
      perche = "\"" + nome + "\" non è un genere di avviso (scenario formato li elenca)";
      return std::nullopt;
    }
    if (!avviso_perde_testo(tipo)) {
      perche = "\"" + nome + "\" non toglie nulla a ciò che è scritto: conta solo con --severo";
      return std::nullopt;
    }
    r.insert(tipo);
  }
  return r;
}

std::map<std::string, int64_t> non_come_scritto(const modello& m, const std::set<int32_t>& accettati) {
  std::map<std::string, int64_t> r;
  for (const auto& [tipo, n] : m.avvisi_contati) {
    // Zero counts, kinds that lose nothing, and accepted kinds are left out. `+=` adds up kinds
    // that share one name.
    if (n > 0 && avviso_perde_testo(tipo) && accettati.count(tipo) == 0) r[nome_avviso(tipo)] += n;
  }
  return r;
}

std::string riga_non_come_scritto(const std::map<std::string, int64_t>& n) {
  int64_t totale = 0;
  std::string generi;
  for (const auto& [nome, k] : n) {
    totale += k;
    generi += (generi.empty() ? "" : ", ") + std::to_string(k) + " " + nome;
  }
  // A map with only zero counts, or an empty map, gives "", so callers can skip the line.
  if (totale == 0) return "";
  return "non compilato come scritto: " + std::to_string(totale) + " (" + generi + ")";
}

json json_non_come_scritto(const std::map<std::string, int64_t>& n) {
  json o = json::object();
  // An empty map gives an empty JSON object.
  for (const auto& [nome, k] : n) o[nome] = k;
  return o;
}

}  // namespace scenario
