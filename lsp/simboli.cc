/*
 * Turns a parsed description into an outline. simboli walks the lines once. A header line opens a
 * section symbol, and every later line stretches that section's span to itself. A line whose
 * record simbolo_record recognises adds a child to the open section, or a top-level symbol before
 * the first header. simbolo_record gives each record kind its symbol kind. It builds a name from
 * the first written value as a position in metres, and a detail from further values when they were
 * written.
 */
#include "lsp/simboli.h"

#include <optional>
#include <string_view>

namespace scenario::lsp {
namespace {

std::optional<simbolo> simbolo_record(const riga_descrizione& r, int riga) {
  if (!r.record) return std::nullopt;
  const std::string_view parola = r.record->parola;
  const std::vector<valore_scritto> v = valori_scritti(r);
  if (v.empty()) return std::nullopt;
  // Every kind's name or detail uses this: a first value read as 1200 gives "1200 m". A record
  // with no written value gives no symbol.
  const std::string posizione = std::to_string(numero_scritto(v[0].testo)) + " m";
  simbolo s;
  s.prima = s.ultima = s.riga_nome = riga;
  s.fine_ultima = r.testo.size();
  // By default the keyword field names the symbol. Only a station with all its values written
  // points at its name value instead.
  s.nome_da = r.campi.front().da;
  s.nome_a = r.campi.front().a;
  if (parola == "stazione") {
    s.tipo = tipo_simbolo::stazione;
    const valore_scritto& nome = v.back();
    s.nome = v.size() == r.record->valori.size() && !nome.testo.empty() ? std::string(nome.testo) : "(senza nome)";
    if (v.size() == r.record->valori.size()) {
      s.nome_da = nome.da;
      s.nome_a = nome.a;
    }
    s.dettaglio = "stazione, " + posizione;
  } else if (parola == "segnale") {
    s.tipo = tipo_simbolo::segnale;
    s.nome = "segnale " + posizione;
  } else if (parola == "rallentamento") {
    s.tipo = tipo_simbolo::rallentamento;
    s.nome = "rallentamento " + posizione;
    if (v.size() >= 3) {
      s.dettaglio = std::to_string(numero_scritto(v[1].testo)) + " km/h per " +
                    std::to_string(numero_scritto(v[2].testo)) + " m";
    }
  } else if (parola == "curva") {
    s.tipo = tipo_simbolo::curva;
    s.nome = std::string(r.campi.front().testo) + " " + posizione;
    if (v.size() >= 2) s.dettaglio = "lunga " + std::to_string(numero_scritto(v[1].testo)) + " m";
  } else if (parola == "cartello_indicatore") {
    s.tipo = tipo_simbolo::cartello;
    const valore_scritto& testo = v.back();
    s.nome = v.size() >= 2 && !testo.testo.empty() ? std::string(testo.testo) : "cartello " + posizione;
    s.dettaglio = "cartello, " + posizione;
  } else if (parola == "indicatori_vmax") {
    s.tipo = tipo_simbolo::cartello;
    s.nome = "velocità massima " + posizione;
    if (v.size() >= 2) s.dettaglio = std::to_string(numero_scritto(v[1].testo)) + " km/h";
  } else if (parola == "montagna") {
    s.tipo = tipo_simbolo::montagna;
    s.nome = "montagna " + posizione;
    if (v.size() >= 2) s.dettaglio = "fino a " + std::to_string(numero_scritto(v[1].testo)) + " m";
  } else {
    // Records of any other keyword stay out of the outline.
    return std::nullopt;
  }
  return s;
}

}  // namespace

std::vector<simbolo> simboli(const documento& d) {
  std::vector<simbolo> r;
  simbolo* sezione = nullptr;
  for (std::size_t i = 0; i < d.righe.size(); ++i) {
    const riga_descrizione& x = d.righe[i];
    const int riga = static_cast<int>(i);
    if (x.intestazione) {
      simbolo s;
      s.nome = std::string(x.campi.front().testo);
      s.tipo = tipo_simbolo::sezione;
      s.prima = s.ultima = s.riga_nome = riga;
      s.fine_ultima = x.testo.size();
      s.nome_da = x.campi.front().da;
      s.nome_a = x.campi.front().a;
      r.push_back(std::move(s));
      sezione = &r.back();
      continue;
    }
    // A section runs to the last line before the next header.
    if (sezione) {
      sezione->ultima = riga;
      sezione->fine_ultima = x.testo.size();
    }
    // The pointer stays valid. While a section is open, records go into its children, and r grows
    // only at the next header, which resets the pointer at once.
    if (std::optional<simbolo> s = simbolo_record(x, riga)) (sezione ? sezione->figli : r).push_back(std::move(*s));
  }
  return r;
}

}  // namespace scenario::lsp
