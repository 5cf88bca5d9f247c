#include "compiler/treni_su_linea.h"

#include <exception>
#include <utility>

#include "compiler/compila_testi.h"
#include "compiler/memorizza.h"
#include "platform/piattaforma_memoria.h"

namespace scenario {

treni_su_linea::treni_su_linea(const identita& id, std::string linea) : id_(id), linea_(std::move(linea)) {
  piattaforma_memoria memoria;
  identita_usabile_ = identita_inservibile(memoria, id_).empty();
  if (!identita_usabile_) return;
  forse_scambiate_ = linea_come_treno(linea_);
  dopo_la_linea_.nome_linea = id_.nome_linea;
  dopo_la_linea_.numero_treno = id_.numero_treno;
  piattaforma_autore p(memoria, id_.nome_linea, id_.numero_treno, linea_, "");
  try {
    prepara_memorizzazione(dopo_la_linea_, 0);
    segue_treno_ = memorizza_linea(p, dopo_la_linea_, consegna_);
    // The line's warnings are only ever appended to, and no trial shows
    // them: each trial would copy them all.
    dopo_la_linea_.avvisi = {};
  } catch (const std::exception&) {
    // As the compile, which ends as unusable: every trial gives no file.
    identita_usabile_ = false;
  }
}

std::optional<std::vector<cella>> treni_su_linea::celle(const std::string& treno) const {
  if (!identita_usabile_ || (forse_scambiate_ && !descrizioni_scambiate(linea_, treno).empty())) return std::nullopt;
  piattaforma_memoria memoria;
  piattaforma_autore p(memoria, id_.nome_linea, id_.numero_treno, "", treno);
  try {
    modello m = dopo_la_linea_;
    if (segue_treno_) memorizza_treno(p, m, consegna_);
    fine_memorizzazione(m);
    if (completa_per_scrivere(p, m)) return std::nullopt;
    return std::move(m.celle);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace scenario
