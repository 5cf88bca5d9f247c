/*
 * Turns the features' results into the protocol's JSON. Each byte span on a line becomes a range
 * in the client's columns, through righe_client, which pairs a text's lines with the client's
 * unit. Diagnostics can point at lines of the other file of the pair, so they take each file's URI
 * and lines by index.
 */
#include "lsp/risposte.h"

#include <cstdio>

namespace scenario::lsp {
namespace {

// A line outside the text, negative included, reads as empty, so any byte on it maps to column 0
// instead of indexing past the vector.
std::string_view riga_o_vuota(const std::vector<std::string_view>& righe, int riga) {
  return riga >= 0 && static_cast<std::size_t>(riga) < righe.size() ? righe[static_cast<std::size_t>(riga)]
                                                                     : std::string_view();
}

}  // namespace

json righe_client::posizione_json(int riga, std::size_t byte) const {
  return {{"line", riga}, {"character", colonna_del_byte(riga_o_vuota(righe, riga), byte, unita)}};
}

json righe_client::intervallo_json(int riga, std::size_t da, std::size_t a) const {
  return {{"start", posizione_json(riga, da)}, {"end", posizione_json(riga, a)}};
}

// Writes the position's line into `riga` and returns the byte for its column. at() throws a json
// exception when "line" or "character" is missing.
std::size_t righe_client::byte_di(const json& p, int& riga) const {
  riga = p.at("line").get<int>();
  return byte_della_colonna(riga_o_vuota(righe, riga), p.at("character").get<int>(), unita);
}

json diagnostiche_json(const std::vector<diagnostica>& d, const righe_client& r,
                       const std::vector<std::string>& uri_dei_file, const std::vector<righe_client>& righe_dei_file) {
  json a = json::array();
  for (const diagnostica& x : d) {
    json j = {{"range", r.intervallo_json(x.riga, x.da, x.a)},
              {"severity", static_cast<int>(x.g)},
              {"source", "scenario"},
              {"message", x.messaggio}};
    // A code flagged numeric is sent as a JSON number, so its text must parse as an integer;
    // otherwise stoi throws.
    if (x.codice_numerico) {
      j["code"] = std::stoi(x.codice);
    } else if (!x.codice.empty()) {
      j["code"] = x.codice;
    }
    if (!x.collegati.empty()) {
      json c = json::array();
      for (const luogo_collegato& l : x.collegati) {
        // l.file indexes both `uri_dei_file` and `righe_dei_file`, which must be in the same
        // order. An index past the URIs is skipped, and so is a negative one once cast. Each
        // related place spans its whole line.
        const auto f = static_cast<std::size_t>(l.file);
        if (f >= uri_dei_file.size()) continue;
        const std::string_view t = riga_o_vuota(righe_dei_file[f].righe, l.riga);
        c.push_back({{"location", {{"uri", uri_dei_file[f]}, {"range", righe_dei_file[f].intervallo_json(l.riga, 0, t.size())}}},
                     {"message", l.messaggio}});
      }
      j["relatedInformation"] = c;
    }
    a.push_back(std::move(j));
  }
  return a;
}

json spiegazione_json(const spiegazione& s, const righe_client& r) {
  return {{"contents", {{"kind", "markdown"}, {"value", s.markdown}}}, {"range", r.intervallo_json(s.riga, s.da, s.a)}};
}

json proposte_json(const std::vector<proposta>& p, int riga, const righe_client& r) {
  json items = json::array();
  int ordine = 0;
  for (const proposta& x : p) {
    char chiave[16];
    // The zero-padded running number ("0000", "0001"...) goes in sortText. Because the client
    // compares these as strings ("0010" after "0009"), the list keeps the order of `p`.
    std::snprintf(chiave, sizeof chiave, "%04d", ordine++);
    // Among the protocol's completion kinds, 14 is a keyword and 9 a module. insertTextFormat 2
    // marks a snippet and 1 plain text. The edit replaces bytes da to a of the request's line.
    json j = {{"label", x.etichetta},
              {"kind", x.parola_chiave ? 14 : 9},
              {"detail", x.dettaglio},
              {"sortText", chiave},
              {"filterText", x.etichetta},
              {"insertTextFormat", x.snippet ? 2 : 1},
              {"textEdit", {{"range", r.intervallo_json(riga, x.da, x.a)}, {"newText", x.inserimento}}}};
    if (!x.documentazione.empty()) j["documentation"] = {{"kind", "markdown"}, {"value", x.documentazione}};
    items.push_back(std::move(j));
  }
  return {{"isIncomplete", false}, {"items", items}};
}

json firma_json(const firma& f) {
  json parametri = json::array();
  for (std::size_t i = 0; i < f.parametri.size(); ++i) {
    // Each parameter's label is the protocol's pair of offsets into `f.etichetta`. `f.significati`
    // needs an entry for every parameter.
    parametri.push_back({{"label", {f.parametri[i].first, f.parametri[i].second}}, {"documentation", f.significati[i]}});
  }
  return {{"signatures",
           {{{"label", f.etichetta}, {"documentation", f.documentazione}, {"parameters", parametri},
             {"activeParameter", f.attivo}}}},
          {"activeSignature", 0},
          {"activeParameter", f.attivo}};
}

json simboli_json(const std::vector<simbolo>& s, const righe_client& r) {
  json a = json::array();
  for (const simbolo& x : s) {
    // The full range runs from the start of line `prima` to byte `fine_ultima` of line `ultima`.
    // Children are converted recursively with the same lines.
    json j = {{"name", x.nome},
              {"kind", static_cast<int>(x.tipo)},
              {"range", {{"start", r.posizione_json(x.prima, 0)}, {"end", r.posizione_json(x.ultima, x.fine_ultima)}}},
              {"selectionRange", r.intervallo_json(x.riga_nome, x.nome_da, x.nome_a)}};
    if (!x.dettaglio.empty()) j["detail"] = x.dettaglio;
    if (!x.figli.empty()) j["children"] = simboli_json(x.figli, r);
    a.push_back(std::move(j));
  }
  return a;
}

json sostituzioni_json(const std::vector<sostituzione>& s, const righe_client& r) {
  json a = json::array();
  for (const sostituzione& x : s) {
    // A negative riga_fine means the edit ends on its start line; otherwise it ends at byte `a` of
    // riga_fine.
    const int fine = x.riga_fine < 0 ? x.riga : x.riga_fine;
    a.push_back({{"range", {{"start", r.posizione_json(x.riga, x.da)}, {"end", r.posizione_json(fine, x.a)}}},
                 {"newText", x.testo}});
  }
  return a;
}

}  // namespace scenario::lsp

namespace scenario::lsp {

json azioni_json(const std::vector<azione>& a, const std::string& uri, const righe_client& r, const json& diagnostiche) {
  json v = json::array();
  for (const azione& x : a) {
    json j = {{"title", x.titolo}, {"kind", "quickfix"}, {"edit", {{"changes", {{uri, sostituzioni_json(x.modifiche, r)}}}}}};
    if (x.preferita) j["isPreferred"] = true;
    // The client's own diagnostic is attached by index, and only when the index falls inside the
    // array it sent.
    if (x.diagnostica >= 0 && static_cast<std::size_t>(x.diagnostica) < diagnostiche.size()) {
      j["diagnostics"] = json::array({diagnostiche[static_cast<std::size_t>(x.diagnostica)]});
    }
    v.push_back(std::move(j));
  }
  return v;
}

json suggerimenti_json(const std::vector<suggerimento>& s, const righe_client& r) {
  json v = json::array();
  for (const suggerimento& x : s) v.push_back({{"position", r.posizione_json(x.riga, x.byte)}, {"label", x.testo}, {"paddingLeft", true}});
  return v;
}

json pieghe_json(const std::vector<piega>& p) {
  json v = json::array();
  for (const piega& x : p) v.push_back({{"startLine", x.prima}, {"endLine", x.ultima}, {"kind", "region"}});
  return v;
}

}  // namespace scenario::lsp
