/*
 * Builds the markdown an editor shows for a description: a record's reference, the hover text of
 * the value under the cursor, and the signature of the record being written. Hover and signature
 * both find the value at a byte with valore_al_byte over valori_scritti. The hover then adds that
 * value's compiled cells, found by replaying celle_del_record over every earlier record so the
 * profiles' cursors stand where the compile leaves them. For a position, given the line
 * description, it also adds the chainage from progressiva_di.
 */
#include "lsp/documentazione.h"

#include <cmath>
#include <string_view>

#include "compiler/celle_record.h"
#include "platform/cp1252.h"

namespace scenario::lsp {
namespace {

const char* nome_file(descrizione d) { return d == descrizione::linea ? "descrizione della linea" : "descrizione del treno"; }

// A table cell's text: its bars escaped.
std::string in_cella(std::string_view s) {
  // Each '|' gets a backslash before it, so "a|b" becomes "a\|b" and the table row keeps its
  // columns.
  std::string r;
  for (char c : s) {
    if (c == '|') r += '\\';
    r += c;
  }
  return r;
}

// A position is a value with one of these names whose meaning text starts with 'm'; only these get
// a chainage in the hover.
bool e_posizione(const valore_record& v) {
  const std::string_view n = v.nome;
  return (n == "posizione" || n == "inizio" || n == "fine" || n == "x" || n == "P1" || n == "P2") &&
         v.significato[0] == 'm';
}

std::vector<int64_t> numeri_di(const riga_descrizione& r) {
  std::vector<int64_t> n;
  for (const valore_scritto& x : valori_scritti(r)) n.push_back(numero_scritto(x.testo));
  return n;
}

// The cells the compiled files hold for the record of line `riga` from its
// value `i`, in words: "cella 43 (velocità)". The profiles' records before
// it count.
std::string celle_del_valore(const documento& d, int riga, int i) {
  // The cursors advance record by record, so every line before `riga` is replayed even though only
  // this line's cells are wanted.
  cursori_profili cursori;
  for (int n = 0; n < riga; ++n) {
    const riga_descrizione& x = d.righe[static_cast<std::size_t>(n)];
    if (x.record) celle_del_record(x.record->parola, numeri_di(x), cursori);
  }
  const riga_descrizione& r = d.righe[static_cast<std::size_t>(riga)];
  std::string s;
  for (const cella_record& c : celle_del_record(r.record->parola, numeri_di(r), cursori)) {
    // Only the cells fed by value `i` are listed, joined by commas; when there are none the result
    // is empty and the caller adds nothing.
    if (c.valore != i) continue;
    s += (s.empty() ? "" : ", ") + std::string("cella ") + std::to_string(c.cella) + " (" + c.cosa + ")";
  }
  return s;
}

}  // namespace

std::string riferimento_record(const record_descrizione& r) {
  std::string s = "**" + std::string(r.parola) + "** — " + nome_file(r.file) + ", " + std::to_string(r.valori.size()) +
                  (r.valori.size() == 1 ? " valore" : " valori");
  if (*r.sezione) s += ", sezione `" + std::string(r.sezione) + "`";
  s += "\n\n" + std::string(r.significato) + ".\n\nForme scritte:";
  for (const char* f : r.forme) s += " `" + cp1252_in_utf8(f) + "`";
  s += r.maiuscole ? " (maiuscole rispettate)" : " (maiuscole indifferenti)";
  s += "\n\n| # | valore | significato |\n|---|---|---|\n";
  int n = 1;
  for (const valore_record& v : r.valori) {
    s += "| " + std::to_string(n++) + " | `" + v.nome + "` | " + in_cella(v.significato) + " |\n";
  }
  if (r.ultimo_testo) s += "\nL'ultimo valore è un testo fino alla fine della riga, senza virgole.\n";
  s += "\nEsempio: `" + std::string(r.esempio) + "`";
  return s;
}

std::string progressiva_di(const documento& linea, long long p) {
  struct tratto {
    const char* nome;
    long long inizio, progressiva, indicatore;
  };
  std::vector<tratto> tratti;
  for (const riga_descrizione& r : linea.righe) {
    if (!r.record || std::string_view(r.record->parola) != "progressiva chilometrica") continue;
    const std::string_view parola = r.campi.front().testo;
    // The stretch is named by the keyword's wording; a keyword holding neither "uno" nor "due"
    // counts as "tre".
    const char* nome = parola.find("uno") != std::string_view::npos   ? "uno"
                       : parola.find("due") != std::string_view::npos ? "due"
                                                                      : "tre";
    const std::vector<valore_scritto> v = valori_scritti(r);
    if (v.size() < 3) continue;
    tratto t{nome, numero_scritto(v[0].testo), numero_scritto(v[1].testo), numero_scritto(v[2].testo)};
    if (t.inizio == 0 && t.progressiva == 0 && t.indicatore == 0) continue;  // not in use
    tratti.push_back(t);
  }
  const tratto* scelto = nullptr;
  // The stretch in force is the one with the greatest start not past p; when p is before every
  // start there is no chainage and the result is empty.
  for (const tratto& t : tratti) {
    if (t.inizio <= p && (!scelto || t.inizio > scelto->inizio)) scelto = &t;
  }
  if (!scelto) return "";
  // The chainage runs down the line from each stretch's start, as the
  // kilometre posts of the built-in line's signs read; the flag's 100 m is
  // the simulator's, not the chainage shown (km 100+800 at 0 m for
  // "progressiva chilometrica uno, 0, 100800, 1").
  const long long km = scelto->progressiva - (p - scelto->inizio);
  // For example, start 0, chainage 100800 and p = 300 give km 100500, shown "km 100+500". The
  // metres are padded to three digits, so 100005 shows "km 100+005", and a negative km keeps its
  // sign before the kilometres.
  const long long a = km < 0 ? -km : km;
  std::string metri = std::to_string(a % 1000);
  metri.insert(0, 3 - metri.size(), '0');
  return std::string("km ") + (km < 0 ? "-" : "") + std::to_string(a / 1000) + "+" + metri + " (tratto " +
         scelto->nome + ")";
}

std::optional<spiegazione> spiega(const documento& d, int riga, std::size_t byte, const documento* linea) {
  if (riga < 0 || static_cast<std::size_t>(riga) >= d.righe.size()) return std::nullopt;
  const riga_descrizione& r = d.righe[static_cast<std::size_t>(riga)];
  if (!r.record) return std::nullopt;
  const std::vector<valore_scritto> v = valori_scritti(r);
  const int i = valore_al_byte(r, v, byte);
  spiegazione s;
  s.riga = riga;
  // Off every value (on the keyword, for one) the hover is the record's whole reference, spanning
  // the keyword field.
  if (i < 0) {
    s.markdown = riferimento_record(*r.record);
    s.da = r.campi.front().da;
    s.a = r.campi.front().a;
    return s;
  }
  if (static_cast<std::size_t>(i) >= r.record->valori.size()) {
    s.markdown = "Oltre i " + std::to_string(r.record->valori.size()) + " valori di `" + r.record->parola +
                 "`: il lettore lo prende come campo seguente.";
  } else {
    const valore_record& x = r.record->valori[static_cast<std::size_t>(i)];
    s.markdown = "**" + std::string(x.nome) + "** — valore " + std::to_string(i + 1) + " di `" + r.record->parola +
                 "`\n\n" + x.significato;
    const std::string celle = v[static_cast<std::size_t>(i)].testo.empty() ? "" : celle_del_valore(d, riga, i);
    if (!celle.empty()) s.markdown += "\n\n" + celle;
    if (e_posizione(x) && !v[static_cast<std::size_t>(i)].testo.empty()) {
      const long long p = numero_scritto(v[static_cast<std::size_t>(i)].testo);
      if (linea) {
        if (std::string km = progressiva_di(*linea, p); !km.empty()) {
          // The chainage follows the cells after "; ", or starts its own paragraph when there are
          // none.
          s.markdown += (celle.empty() ? "\n\n" : "; ") + std::to_string(p) + " m: progressiva " + km;
        }
      }
    }
  }
  s.da = v[static_cast<std::size_t>(i)].da;
  s.a = v[static_cast<std::size_t>(i)].a;
  return s;
}

std::optional<firma> firma_al(const documento& d, int riga, std::size_t byte) {
  if (riga < 0 || static_cast<std::size_t>(riga) >= d.righe.size()) return std::nullopt;
  const riga_descrizione& r = d.righe[static_cast<std::size_t>(riga)];
  if (!r.record) return std::nullopt;
  const std::vector<valore_scritto> v = valori_scritti(r);
  int i = valore_al_byte(r, v, byte);
  // On the keyword field no signature is shown; elsewhere off a value, the first parameter is the
  // active one.
  if (i < 0 && campo_al_byte(r, byte) == 0) return std::nullopt;
  if (i < 0) i = 0;
  firma f;
  f.etichetta = r.record->parola;
  for (const valore_record& x : r.record->valori) {
    f.etichetta += ", ";
    // Each parameter is the byte range of its name in the label, taken before the name is
    // appended. For keyword "parola" and values a, b the label is "parola, a, b", with a at bytes
    // 8..9 and b at 11..12.
    f.parametri.emplace_back(f.etichetta.size(), f.etichetta.size() + std::string_view(x.nome).size());
    f.etichetta += x.nome;
    f.significati.push_back(x.significato);
  }
  f.documentazione = r.record->significato;
  // The active parameter is clamped to the last value, so a cursor on an extra value still
  // highlights the final one.
  f.attivo = std::min(i, static_cast<int>(r.record->valori.size()) - 1);
  return f;
}

}  // namespace scenario::lsp
