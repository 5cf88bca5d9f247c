/*
 * Builds the editor's extras from an analysed description alone: quick fixes, inlay hints and
 * section folds. Every edit of an azione is placed by line and byte in the text as analysed, not
 * in the text left by an earlier edit. The fixes read each record line through valori_scritti and
 * numero_scritto. The hints pass each record's numbers, from the first line down, to
 * celle_del_record with one shared cursori_profili. Folds come from the header lines only.
 */
#include "lsp/azioni.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "compiler/celle_record.h"
#include "lsp/documentazione.h"

namespace scenario::lsp {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A value the format wants on the 50 m grid.
bool sulla_griglia(const valore_record& v) { return std::string_view(v.significato).starts_with("m, multiplo di 50"); }

// A value that is a position along the line, in metres.
bool e_posizione(const valore_record& v) {
  const std::string_view n = v.nome;
  return (n == "posizione" || n == "inizio" || n == "fine" || n == "x" || n == "P1" || n == "P2") &&
         v.significato[0] == 'm';
}

// One optional sign, then at least one digit: "+50" and "-3" pass; "", "-" and "12a" do not.
bool e_numero(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string minuscole(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return r;
}

// The keyword a "parola" warning suggests: its "forse «...»?".
std::string suggerita(std::string_view messaggio) {
  constexpr std::string_view kApre = "forse «", kChiude = "»?";
  // The last "forse «" is used. With either marker missing the result is "", and azioni then
  // offers no fix.
  const auto a = messaggio.rfind(kApre);
  if (a == std::string_view::npos) return "";
  const auto b = messaggio.find(kChiude, a + kApre.size());
  if (b == std::string_view::npos) return "";
  return std::string(messaggio.substr(a + kApre.size(), b - a - kApre.size()));
}

// The tabs of a line as commas, where a run of blanks with a tab separates
// two fields that no comma separates; nothing when no tab does that.
std::optional<std::string> con_virgole(std::string_view t) {
  std::string r;
  bool cambiata = false;
  for (std::size_t i = 0; i < t.size();) {
    if (!blank(t[i])) {
      r += t[i++];
      continue;
    }
    std::size_t j = i;
    bool tab = false;
    while (j < t.size() && blank(t[j])) tab |= t[j++] == '\t';
    // A blank run becomes ", " only if it holds a tab and lies between two characters that are not
    // commas. In "segnale\t6000,\t2, 3\t 1", the tab after "segnale" and the "\t " after "3" are
    // replaced; the tab after "6000," stays.
    const bool tra_campi = i > 0 && j < t.size() && t[i - 1] != ',' && t[j] != ',';
    if (tab && tra_campi) {
      r += ", ";
      cambiata = true;
    } else {
      r.append(t.substr(i, j - i));
    }
    i = j;
  }
  if (!cambiata) return std::nullopt;
  return r;
}

}  // namespace

std::vector<azione> azioni(const documento& d, int prima, int ultima, const std::vector<diagnostica_ricevuta>& diag) {
  std::vector<azione> r;
  // Keyword fixes ignore prima and ultima. They are made only for "parola" diagnostics whose line
  // exists in d, and k ties each fix to its diagnostic.
  for (std::size_t k = 0; k < diag.size(); ++k) {
    const diagnostica_ricevuta& x = diag[k];
    if (x.codice != "parola") continue;
    const std::string parola = suggerita(x.messaggio);
    if (parola.empty() || x.riga < 0 || static_cast<std::size_t>(x.riga) >= d.righe.size()) continue;
    // The keyword field, whatever range the client kept.
    const campo_riga& c = d.righe[static_cast<std::size_t>(x.riga)].campi.front();
    r.push_back({"sostituisci con «" + parola + "»", true, static_cast<int>(k), {{x.riga, c.da, c.a, parola}}});
  }
  // After clamping, an empty document gives ultima -1, so no line is read.
  prima = std::max(prima, 0);
  ultima = std::min(ultima, static_cast<int>(d.righe.size()) - 1);
  for (int n = prima; n <= ultima; ++n) {
    const riga_descrizione& riga = d.righe[static_cast<std::size_t>(n)];
    if (std::optional<std::string> t = con_virgole(riga.testo)) {
      r.push_back({"tabulazioni in virgole", false, -1, {{n, 0, riga.testo.size(), std::move(*t)}}});
    }
    if (!riga.record) continue;
    const std::vector<valore_scritto> v = valori_scritti(riga);
    // The stretches of the chainage need no order.
    if (!v.empty() && e_numero(v[0].testo) && e_posizione(riga.record->valori[0]) &&
        std::string_view(riga.record->parola) != "progressiva chilometrica") {
      const long long p = numero_scritto(v[0].testo);
      // Only earlier lines of the same record are searched. The first whose first value is larger
      // is the target, so a 2000 line after a 3000 line is moved before the 3000 line.
      for (int k = 0; k < n; ++k) {
        const riga_descrizione& altra = d.righe[static_cast<std::size_t>(k)];
        if (altra.record != riga.record) continue;
        const std::vector<valore_scritto> w = valori_scritti(altra);
        if (w.empty() || !e_numero(w[0].testo) || numero_scritto(w[0].testo) <= p) continue;
        // The line taken out, its end with it, and put before line k.
        const std::size_t fine_riga = riga.testo.size();
        const bool ultima_riga = static_cast<std::size_t>(n) + 1 == d.righe.size();
        azione a{"sposta " + std::string(riga.record->parola) + " " + std::to_string(p) + " prima della riga " +
                     std::to_string(k + 1),
                 false, -1, {}};
        a.modifiche.push_back({k, 0, 0, std::string(riga.testo) + "\r\n"});
        // Normally the edit removes from the line's start to the next line's start, taking its own
        // line end with it. The last line has no line end, so the one before it goes instead: from
        // the end of line n-1 to the end of line n.
        if (ultima_riga) {
          a.modifiche.push_back({n - 1, d.righe[static_cast<std::size_t>(n - 1)].testo.size(), fine_riga, "", n});
        } else {
          a.modifiche.push_back({n, 0, 0, "", n + 1});
        }
        r.push_back(std::move(a));
        break;
      }
    }
    for (std::size_t i = 0; i < v.size() && i < riga.record->valori.size(); ++i) {
      if (!sulla_griglia(riga.record->valori[i]) || !e_numero(v[i].testo)) continue;
      const long long p = numero_scritto(v[i].testo);
      if (p % 50 == 0) continue;
      // Rounds to the nearest multiple of 50: 5020/50 = 100.4 gives 5000. nearbyint follows the
      // current rounding mode, which by default sends halves to even, so 5025 gives 5000 and 5075
      // gives 5100.
      const long long q = static_cast<long long>(std::nearbyint(static_cast<double>(p) / 50.0)) * 50;
      r.push_back({std::string(riga.record->valori[i].nome) + " sulla griglia di 50 m: " + std::to_string(q), false, -1,
                   {{n, v[i].da, v[i].a, std::to_string(q)}}});
    }
  }
  // The readers stop at "[fine]"; without it the last field of the last
  // line may be taken for a keyword.
  const bool fine = std::any_of(d.righe.begin(), d.righe.end(), [](const riga_descrizione& x) {
    return x.intestazione && minuscole(x.campi.front().testo) == "[fine]";
  });
  // An empty last line (the text ended with a line end) takes "[fine]\r\n" in place. Otherwise a
  // line end comes first, so that [fine] starts its own line.
  if (!fine && !d.righe.empty()) {
    const int ultima_riga = static_cast<int>(d.righe.size()) - 1;
    const std::string_view t = d.righe.back().testo;
    r.push_back({"aggiungi [fine]", false, -1,
                 {{ultima_riga, t.size(), t.size(), t.empty() ? "[fine]\r\n" : "\r\n[fine]\r\n"}}});
  }
  return r;
}

std::vector<suggerimento> suggerimenti(const documento& d, int prima, int ultima, const documento* linea) {
  std::vector<suggerimento> r;
  prima = std::max(prima, 0);
  ultima = std::min(ultima, static_cast<int>(d.righe.size()) - 1);
  // From the first line: the profiles' records before the range count.
  cursori_profili cursori;
  for (int n = 0; n <= ultima; ++n) {
    const riga_descrizione& riga = d.righe[static_cast<std::size_t>(n)];
    if (!riga.record) continue;
    const std::vector<valore_scritto> v = valori_scritti(riga);
    std::vector<int64_t> numeri;
    for (const valore_scritto& x : v) numeri.push_back(numero_scritto(x.testo));
    const std::vector<cella_record> celle = celle_del_record(riga.record->parola, numeri, cursori);
    // celle_del_record has already run for this line, so lines before the range still advance the
    // cursors.
    if (n < prima) continue;
    for (std::size_t i = 0; i < v.size() && i < riga.record->valori.size(); ++i) {
      if (!e_numero(v[i].testo)) continue;
      std::string testo;
      for (const cella_record& c : celle) {
        if (c.valore != static_cast<int>(i)) continue;
        // Every cell tied to value i is listed, the numbers joined by "/" after "cella".
        testo += (testo.empty() ? "cella " : "/") + std::to_string(c.cella);
      }
      if (linea && e_posizione(riga.record->valori[i]) &&
          std::string_view(riga.record->parola) != "progressiva chilometrica") {
        std::string km = progressiva_di(*linea, numero_scritto(v[i].testo));
        // Only the chainage text before " (" is kept, and an empty result adds nothing.
        km = km.substr(0, km.find(" ("));
        if (!km.empty()) testo += (testo.empty() ? "" : ", ") + km;
      }
      if (!testo.empty()) r.push_back({n, v[i].a, testo});
    }
  }
  return r;
}

std::vector<piega> pieghe(const documento& d) {
  std::vector<piega> r;
  // aperta is the last header seen, -1 before any, so lines above the first header get no fold.
  int aperta = -1;
  const auto chiudi = [&](int fino) {
    // Blank lines before the next header stay outside the fold.
    while (fino > aperta && d.righe[static_cast<std::size_t>(fino)].testo.find_first_not_of(" \t") == std::string_view::npos) --fino;
    // A header followed by another header, or only by blank lines, gives no fold.
    if (aperta >= 0 && fino > aperta) r.push_back({aperta, fino});
  };
  for (int n = 0; n < static_cast<int>(d.righe.size()); ++n) {
    if (!d.righe[static_cast<std::size_t>(n)].intestazione) continue;
    chiudi(n - 1);
    aperta = n;
  }
  // The last section runs to the document's end. A closing [fine] followed only by an empty line
  // thus gets no fold.
  chiudi(static_cast<int>(d.righe.size()) - 1);
  return r;
}

}  // namespace scenario::lsp
