#include "lsp/diagnostiche.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "common/identita.h"
#include "common/limiti.h"
#include "compiler/compila_testi.h"
#include "compiler/diagnostica.h"
#include "lsp/protocollo.h"
#include "platform/cp1252.h"
#include "platform/piattaforma_memoria.h"
#include "platform/utf8.h"

namespace scenario::lsp {
namespace {

// The span of a line's content, without outer blanks (the whole line when
// it is blank).
void sulla_riga(diagnostica& d, const std::vector<std::string_view>& righe, int riga) {
  d.riga = riga < 0 ? 0 : riga;
  if (static_cast<std::size_t>(d.riga) >= righe.size()) {
    d.riga = righe.empty() ? 0 : static_cast<int>(righe.size()) - 1;
  }
  const std::string_view t = righe.empty() ? std::string_view() : righe[static_cast<std::size_t>(d.riga)];
  std::size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
  if (a == b) a = 0, b = t.size();
  d.da = a;
  d.a = b;
}

// The text in Windows-1252, or the diagnostics of every line holding a
// character that Windows-1252 cannot hold (the character marked).
std::optional<std::string> in_cp1252(std::string_view testo, const std::vector<std::string_view>& righe,
                                     std::vector<diagnostica>& guasti) {
  std::string_view t = testo;
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  try {
    return utf8_in_cp1252(t);
  } catch (const std::invalid_argument&) {
  }
  for (std::size_t n = 0; n < righe.size(); ++n) {
    const std::string_view riga = righe[n];
    for (std::size_t i = 0; i < riga.size();) {
      const auto b = static_cast<unsigned char>(riga[i]);
      const std::size_t k = byte_sequenza_utf8(b);
      const std::string_view carattere = riga.substr(i, k);
      try {
        utf8_in_cp1252(carattere);
      } catch (const std::invalid_argument&) {
        diagnostica d;
        d.riga = static_cast<int>(n);
        d.da = i;
        d.a = std::min(riga.size(), i + k);
        d.codice = "codifica";
        d.messaggio = "\"" + std::string(carattere) +
                      "\": un carattere che Windows-1252 non contiene; la descrizione si salva in Windows-1252";
        guasti.push_back(std::move(d));
      }
      i += k;
    }
  }
  if (guasti.empty()) {
    diagnostica d;
    sulla_riga(d, righe, 0);
    d.codice = "codifica";
    d.messaggio = "byte che non sono UTF-8";
    guasti.push_back(std::move(d));
  }
  return std::nullopt;
}

// The spans of a line's fields, between commas, without their outer blanks.
std::vector<std::pair<std::size_t, std::size_t>> campi_della_riga(std::string_view t) {
  std::vector<std::pair<std::size_t, std::size_t>> r;
  std::size_t inizio = 0;
  while (true) {
    std::size_t fine = t.find(',', inizio);
    if (fine == std::string_view::npos) fine = t.size();
    std::size_t a = inizio, b = fine;
    while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
    while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    r.emplace_back(a, b);
    if (fine == t.size()) return r;
    inizio = fine + 1;
  }
}

// The field a diagnosis is about: the value that holds its position when
// it has one, else the keyword (a slip in a keyword is its own field).
void sul_campo(diagnostica& d, const std::vector<std::string_view>& righe, const diagnosi& x) {
  if (x.riga <= 0 || static_cast<std::size_t>(x.riga) > righe.size()) return;
  const std::string_view t = righe[static_cast<std::size_t>(x.riga - 1)];
  if (x.colonna > 0) {
    // The compiler's column counts characters (one byte each in
    // Windows-1252); the line here is UTF-8.
    const auto inizio = static_cast<std::size_t>(x.colonna - 1);
    d.da = byte_del_carattere(t, inizio);
    d.a = byte_del_carattere(t, inizio + static_cast<std::size_t>(std::max(x.larghezza, 1)));
    return;
  }
  const auto campi = campi_della_riga(t);
  std::pair<std::size_t, std::size_t> scelto = campi.front();
  if (x.con_posizione || (!x.avviso && guasto_con_posizione(x.codice))) {
    for (std::size_t k = 1; k < campi.size(); ++k) {
      const std::string_view c = t.substr(campi[k].first, campi[k].second - campi[k].first);
      if (!c.empty() && c == std::to_string(x.posizione)) {
        scelto = campi[k];
        break;
      }
    }
  }
  if (scelto.first < scelto.second) {
    d.da = scelto.first;
    d.a = scelto.second;
  }
}

// A number field, or nothing.
std::optional<long long> numero_del_campo(std::string_view t) {
  if (t.empty()) return std::nullopt;
  long long v = 0;
  const bool meno = t[0] == '-';
  if (meno) t.remove_prefix(1);
  if (t.empty() || t.size() > 12) return std::nullopt;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return meno ? -v : v;
}

std::string minuscolo(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return r;
}

// The record a fault without a line of its own is about: for code 2 the
// chainage stretch off the 50 m grid; for one with a position the object
// record nearest to it (within 100 m), the train's first. Sets the file,
// line and range; false when none is found.
bool al_suo_record(diagnostica& d, int& f, const diagnosi& x, const std::vector<std::string_view> (&righe)[2],
                   const testo_coppia* const (&testi)[2]) {
  if (x.codice == 2 && !x.avviso && testi[0]->presente) {
    for (std::size_t n = 0; n < righe[0].size(); ++n) {
      const std::string_view t = righe[0][n];
      const auto campi = campi_della_riga(t);
      if (campi.size() < 3 || minuscolo(t.substr(campi[0].first, campi[0].second - campi[0].first)).find("progressiva") ==
                                   std::string::npos) {
        continue;
      }
      for (std::size_t k = 1; k <= 2; ++k) {
        const auto v = numero_del_campo(t.substr(campi[k].first, campi[k].second - campi[k].first));
        if (v && *v % 50 != 0) {
          f = 0;
          d.riga = static_cast<int>(n);
          d.da = campi[k].first;
          d.a = campi[k].second;
          return true;
        }
      }
    }
    return false;
  }
  if (!x.con_posizione && (x.avviso || !guasto_con_posizione(x.codice))) return false;
  long long migliore = 101;
  bool trovato = false;
  for (int g = 1; g >= 0; --g) {
    if (!testi[g]->presente) continue;
    for (std::size_t n = 0; n < righe[g].size(); ++n) {
      const std::string_view t = righe[g][n];
      const auto campi = campi_della_riga(t);
      if (campi.size() < 2 || t.substr(campi[0].first, 1) == "[") continue;
      const auto v = numero_del_campo(t.substr(campi[1].first, campi[1].second - campi[1].first));
      if (!v) continue;
      const long long distanza = *v > x.posizione ? *v - x.posizione : x.posizione - *v;
      if (distanza >= migliore) continue;
      migliore = distanza;
      trovato = true;
      f = g;
      d.riga = static_cast<int>(n);
      d.da = campi[1].first;
      d.a = campi[1].second;
    }
  }
  return trovato;
}

using diagnostiche_coppia = std::array<std::vector<diagnostica>, 2>;

// The two texts of a pair and their lines, [0] the line description's.
struct testi_coppia {
  const testo_coppia* testi[2];
  std::vector<std::string_view> righe[2];
};

// The texts present in Windows-1252, as the compile reads them from disk;
// false, with the diagnostics of why in `r`, when one cannot be compiled.
bool in_ansi(const testi_coppia& t, std::string (&ansi)[2], diagnostiche_coppia& r) {
  bool compilabile = true;
  for (int f = 0; f < 2; ++f) {
    if (!t.testi[f]->presente) continue;
    std::optional<std::string> a = in_cp1252(t.testi[f]->testo, t.righe[f], r[static_cast<std::size_t>(f)]);
    if (!a) {
      compilabile = false;
      continue;
    }
    // Refused as the compiler refuses a description read from disk.
    if (a->size() > kMassimoDescrizione) {
      diagnostica d;
      sulla_riga(d, t.righe[f], 0);
      d.codice = "dimensione";
      d.messaggio = descrizione_troppo_grande(kMassimoDescrizione);
      r[static_cast<std::size_t>(f)].push_back(std::move(d));
      compilabile = false;
      continue;
    }
    ansi[f] = std::move(*a);
  }
  return compilabile;
}

// 0 for the line description's name, 1 for the train's, -1 for another.
int file_di(const nomi_sorgenti& nomi, const std::string& nome) {
  return nome == nomi.treno ? 1 : nome == nomi.linea ? 0 : -1;
}

// The severity, code, message and related places of a diagnosis.
void descrivi(diagnostica& d, const diagnosi& x, const nomi_sorgenti& nomi, const opzioni_diagnostica& o) {
  d.g = x.errore || o.severo ? gravita::errore : gravita::avviso;
  const std::string non_compilato = x.compilato ? "" : "(non compilato) ";
  if (!x.avviso) {
    d.codice = std::to_string(x.codice);
    d.codice_numerico = true;
    d.messaggio = "codice " + d.codice + (x.con_posizione ? " a " + std::to_string(x.posizione) + " m" : "") +
                  ": " + non_compilato + x.testo;
  } else {
    d.codice = nome_avviso(x.codice);
    d.messaggio = "[" + d.codice + "] " + non_compilato + x.testo;
  }
  // The record holding a cell, and any other record a diagnosis names.
  for (const luogo_correlato& c : x.correlati) {
    if (c.riga <= 0 || file_di(nomi, c.file) < 0) continue;
    d.collegati.push_back({file_di(nomi, c.file), c.riga - 1, c.testo});
  }
}

// Adds to `r` the diagnostic of a diagnosis of the compile at its place.
void aggiungi_diagnosi(diagnostiche_coppia& r, const diagnosi& x, const testi_coppia& t, const nomi_sorgenti& nomi,
                       const opzioni_diagnostica& o) {
  // The train's diagnostics mean nothing when its partner stands in empty,
  // nor the line's when the line is missing.
  int f = x.file == nomi.treno ? 1 : 0;
  if (!t.testi[f]->presente) return;
  diagnostica d;
  // Faults without a line (the track's completion) go to the record they
  // are about, or else to the line description's first line.
  sulla_riga(d, t.righe[f], x.riga - 1);
  sul_campo(d, t.righe[f], x);
  if (x.riga <= 0 && !al_suo_record(d, f, x, t.righe, t.testi)) sulla_riga(d, t.righe[f], 0);
  // A slip in a keyword puts the rest of its line out of step: the
  // fields after it, read as keywords, are not slips of their own.
  if (x.avviso && std::string_view(nome_avviso(x.codice)) == "parola" && x.riga > 0) {
    const std::vector<diagnostica>& gia = r[static_cast<std::size_t>(f)];
    if (std::any_of(gia.begin(), gia.end(), [&](const diagnostica& y) { return y.codice == "parola" && y.riga == d.riga; })) {
      return;
    }
  }
  descrivi(d, x, nomi, o);
  r[static_cast<std::size_t>(f)].push_back(std::move(d));
}

// Adds to `r` how the compile ended, where that is more than its
// diagnoses: the readings that stopped, and a report or a system failure.
void aggiungi_conclusione(diagnostiche_coppia& r, const esito_compilazione& e, const testi_coppia& t,
                          const nomi_sorgenti& nomi) {
  // Where a reading stopped: the records past it were not compiled.
  for (const arresto_lettura& a : e.m.arresti) {
    const int f = file_di(nomi, nome_sorgente(a.file, nomi));
    if (f < 0 || !t.testi[f]->presente) continue;
    diagnostica d;
    sulla_riga(d, t.righe[f], a.dalla_riga - 1);
    d.g = gravita::informazione;
    d.codice = "arresto";
    d.messaggio = testo_arresto(a, nomi);
    r[static_cast<std::size_t>(f)].push_back(std::move(d));
  }
  if (e.fine == conclusione::rapporto && t.testi[0]->presente) {
    diagnostica d;
    const int f = e.m.sorgente_file == 2 && t.testi[1]->presente ? 1 : 0;
    sulla_riga(d, t.righe[f], e.m.sorgente_file == f + 1 ? e.m.sorgente_riga - 1 : 0);
    d.codice = "rapporto";
    d.messaggio = "\"" + e.rapporto + "\": " + significato_rapporto(e.codice_rapporto) +
                  " (nessun file sarebbe scritto)";
    r[static_cast<std::size_t>(f)].push_back(std::move(d));
  } else if (e.fine == conclusione::sistema) {
    diagnostica d;
    sulla_riga(d, t.righe[0], 0);
    d.codice = "compilazione";
    d.messaggio = e.errore;
    r[t.testi[0]->presente ? 0 : 1].push_back(std::move(d));
  }
}

}  // namespace

std::array<std::vector<diagnostica>, 2> diagnostica_coppia(const testo_coppia& linea, const testo_coppia& treno,
                                                            const opzioni_diagnostica& o) {
  diagnostiche_coppia r;
  const testi_coppia t{{&linea, &treno}, {righe_di(linea.testo), righe_di(treno.testo)}};
  std::string ansi[2];
  if (!in_ansi(t, ansi, r)) return r;

  piattaforma_memoria memoria;
  // Only the diagnostics are wanted: the compiled files are let go.
  piattaforma_senza_scritture uscita(memoria);
  const esito_compilazione e = compila_testi(uscita, identita_incorporata(), std::move(ansi[0]), std::move(ansi[1]), true);
  // The files by their names; the two kept apart should both have one.
  nomi_sorgenti nomi{linea.nome.empty() ? "linea" : linea.nome, treno.nome.empty() ? "treno" : treno.nome};
  if (nomi.linea == nomi.treno) nomi.treno += " (treno)";
  for (const diagnosi& x : diagnosi_del_modello(e.m, nomi)) aggiungi_diagnosi(r, x, t, nomi, o);
  aggiungi_conclusione(r, e, t, nomi);
  return r;
}

}  // namespace scenario::lsp
