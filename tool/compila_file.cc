#include "tool/compila_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/limiti.h"
#include "common/nomi.h"
#include "common/uscite.h"
#include "compiler/diagnostica.h"
#include "platform/cp1252.h"
#include "platform/percorsi.h"
#include "platform/utf8.h"

namespace scenario {

std::string ingresso_tra_le_uscite(piattaforma& p, const std::vector<std::string>& ingressi,
                                   const std::vector<std::string>& uscite, const std::string& cosa) {
  for (const std::string& u : uscite) {
    // The name itself: a link there is replaced, not what it points to.
    const std::optional<identita_file> iu = p.identita(u, false);
    for (const std::string& i : ingressi) {
      const std::optional<identita_file> ii = p.identita(i, true);
      if (stesso_percorso(u, i) || (iu && ii && *iu == *ii)) {
        return "il file d'uscita " + u + " è " + i + ", " + cosa + ": non lo sostituisco";
      }
    }
  }
  return "";
}

std::optional<std::string> leggi_descrizione(piattaforma& p, const std::string& nome, bool utf8, std::string& perche) {
  std::string testo;
  try {
    testo = p.leggi(nome, kMassimoDescrizione);
  } catch (const errore_sistema& x) {
    perche = "impossibile leggere " + nome + ": " + x.descrizione();
    return std::nullopt;
  }
  int riga = 0;
  std::string motivo;
  if (std::optional<std::string> u = da_utf16(testo, riga, motivo)) {
    testo = std::move(*u);
    utf8 = true;
  } else if (!motivo.empty()) {
    perche = nome + (riga > 0 ? ":" + std::to_string(riga) : std::string()) + ": " + motivo;
    return std::nullopt;
  }
  if (utf8) {
    std::optional<std::string> ansi = da_utf8(testo, riga, &motivo);
    if (!ansi) {
      perche = nome + ":" + std::to_string(riga) + ":" + motivo;
      return std::nullopt;
    }
    testo = std::move(*ansi);
  }
  return testo;
}

namespace {

// The names of the three outputs: geometry, items, cells.
std::vector<std::string> nomi_uscite(piattaforma& p, const identita& id) {
  std::vector<std::string> uscite;
  for (file_scenario f : {file_scenario::geometria_linea, file_scenario::voci, file_scenario::celle}) {
    uscite.push_back(nome_file(p, id.nome_linea, id.numero_treno, f));
  }
  return uscite;
}

// The folders whose killed runs are completed before anything is read: the
// output folder, and the folder of an input where a journal waits (the
// descriptions of "scenario nuovo" or "decompila" may be half replaced),
// each once.
std::vector<std::string> cartelle_da_completare(piattaforma& p, const std::string& cartella,
                                                const richiesta_compilazione& r) {
  std::vector<std::string> cartelle = {cartella};
  for (const std::string* n : {&r.linea, &r.treno}) {
    const std::string c = cartella_di(p, *n);
    const std::string d = c.empty() ? std::string(".") : c;
    bool nota = false;
    const std::optional<identita_file> id = p.identita(d, true);
    for (const std::string& x : cartelle) nota = nota || stesso_percorso(x, d) || (id && id == p.identita(x, true));
    if (!nota && p.genere(nome_giornale(p, c)) != genere_voce::nessuna) cartelle.push_back(d);
  }
  return cartelle;
}

// The folders a compile made and the holds it took, let go when nothing is
// written.
struct cartelle_prese {
  piattaforma& p;
  std::vector<std::string> fatte;
  std::vector<std::unique_ptr<blocco_cartella>> tenute;

  void togli() {
    // The holds first: on Windows each is a file in its folder, gone on close.
    tenute.clear();
    for (auto it = fatte.rbegin(); it != fatte.rend(); ++it) {
      try {
        p.elimina_cartella(*it);
      } catch (const errore_sistema&) {
        break;  // not empty: something else is in it
      }
    }
  }
};

// Each folder held, into `prese`, and what a killed run left there
// completed: the names it put back in `messi`, what it did in `ripristino`.
// "" when done, else why not.
std::string completa_cartelle(piattaforma& p, const std::vector<std::string>& cartelle, int attesa_ms,
                              cartelle_prese& prese, std::vector<std::string>& messi, std::string& ripristino) {
  for (const std::string& c : cartelle) {
    try {
      prese.tenute.push_back(p.blocca(c, attesa_ms));
      const std::string riga = ripristina_cartella(p, c, &messi);
      if (!riga.empty()) ripristino += (ripristino.empty() ? "" : "; ") + riga;
    } catch (const errore_cartella_occupata&) {
      return c + ": " + descrizione_cartella_occupata();
    } catch (const errore_sistema& x) {
      return "impossibile completare l'insieme interrotto in " + c + ": " + x.file() + ": " + x.descrizione();
    }
  }
  return "";
}

// The two descriptions as the compiler reads them, with a note in
// `ripristino` for one that the completion put back (one of `messi`).
// Nothing when one cannot be read, and why in `perche`.
std::optional<std::array<std::string, 2>> leggi_dopo_completamento(piattaforma& p, const richiesta_compilazione& r,
                                                                   const std::vector<std::string>& messi,
                                                                   std::string& ripristino, std::string& perche) {
  std::array<std::string, 2> testi;
  const std::string* nomi[2] = {&r.linea, &r.treno};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<identita_file> letto = p.identita(*nomi[i], true);
    for (const std::string& m : messi) {
      if (letto && letto == p.identita(m, false)) {
        ripristino += "; " + *nomi[i] + " è letto come l'ha lasciato il completamento";
        break;
      }
    }
    std::optional<std::string> t = leggi_descrizione(p, *nomi[i], r.utf8, perche);
    if (!t) return std::nullopt;
    testi[i] = std::move(*t);
  }
  return testi;
}

// Whether a compile that gave `m` writes its files. A set already in the
// folder is not replaced by a compile with faults unless the author asks for
// it.
bool da_scrivere(const richiesta_compilazione& r, bool insieme_presente, const modello& m) {
  if (!insieme_presente || r.sostituisci_con_guasti) return true;
  if (!m.guasti.empty()) return false;
  for (const avviso& a : m.avvisi) {
    if (avviso_grave(a.tipo)) return false;
    if ((r.severo || avviso_perde_testo(a.tipo)) && r.accettati.count(a.tipo) == 0) return false;
  }
  return true;
}

}  // namespace

esito_compilazione compila_file(const richiesta_compilazione& r) {
  esito_compilazione e;
  auto fallisci = [&e](std::string perche) {
    e.fine = conclusione::sistema;
    e.errore = std::move(perche);
    return std::move(e);
  };
  if (r.cartella.empty()) return fallisci("la cartella d'uscita è vuota");
  auto sistema = piattaforma_in_cartella(r.cartella);
  const std::string cartella = sistema->cartella_programma();

  if (std::string perche = identita_inservibile(*sistema, r.id); !perche.empty()) return fallisci(perche);
  const std::vector<std::string> uscite = nomi_uscite(*sistema, r.id);
  if (std::string perche = ingresso_tra_le_uscite(*sistema, {r.linea, r.treno}, uscite, "una delle descrizioni");
      !perche.empty()) {
    return fallisci(perche);
  }

  // Made only once there is something to compile into it, and removed
  // again when nothing was written into it.
  cartelle_prese prese{*sistema, {}, {}};
  try {
    prese.fatte = sistema->crea_cartella(cartella);
  } catch (const errore_sistema& x) {
    return fallisci("impossibile creare la cartella d'uscita " + cartella + ": " + x.file() + ": " + x.descrizione());
  }
  // Whatever a killed run left is completed before anything is read.
  std::string ripristino;
  std::vector<std::string> messi;
  if (std::string perche = completa_cartelle(*sistema, cartelle_da_completare(*sistema, cartella, r), r.attesa_ms,
                                             prese, messi, ripristino);
      !perche.empty()) {
    prese.togli();
    return fallisci(perche);
  }
  // The inputs are read now, as the completion left them.
  std::string perche;
  std::optional<std::array<std::string, 2>> testi = leggi_dopo_completamento(*sistema, r, messi, ripristino, perche);
  if (!testi) {
    prese.togli();
    return fallisci(perche);
  }
  // Checked again under the hold: the names may have changed meanwhile.
  if (perche = ingresso_tra_le_uscite(*sistema, {r.linea, r.treno}, uscite, "una delle descrizioni");
      !perche.empty()) {
    prese.togli();
    return fallisci(perche);
  }
  bool insieme_presente = false;
  for (std::size_t k = r.geometria ? 0 : 1; k < uscite.size(); ++k) {
    insieme_presente = insieme_presente || sistema->identita(uscite[k], false).has_value();
  }
  e = compila_testi(*sistema, r.id, std::move((*testi)[0]), std::move((*testi)[1]), r.geometria, true,
                    [&](const modello& m) { return da_scrivere(r, insieme_presente, m); });
  e.ripristino = std::move(ripristino);
  if (e.scritti.empty()) prese.togli();
  return e;
}

std::optional<std::string> da_utf16(const std::string& testo, int& riga_errata, std::string& perche) {
  perche.clear();
  riga_errata = 0;
  const bool le = testo.compare(0, 2, "\xFF\xFE") == 0;
  const bool be = testo.compare(0, 2, "\xFE\xFF") == 0;
  if (!le && !be) {
    // Text of this format is mostly ASCII: in UTF-16 every other byte of
    // the first characters is zero.
    int zeri[2] = {0, 0};
    const std::size_t n = std::min<std::size_t>(testo.size(), 64);
    for (std::size_t k = 0; k < n; ++k) zeri[k % 2] += testo[k] == '\0';
    if (n >= 8 && (zeri[0] * 4 >= static_cast<int>(n) || zeri[1] * 4 >= static_cast<int>(n))) {
      perche = "il file sembra in UTF-16 senza segno d'ordine dei byte: salvarlo in Windows-1252, o in UTF-8 "
               "(--codifica utf-8), o in UTF-16 con il segno d'ordine";
    }
    return std::nullopt;
  }
  auto unita = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(testo[k]), b = static_cast<unsigned char>(testo[k + 1]);
    return le ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
  };
  std::string u;
  int riga = 1;
  auto errato = [&](const char* cosa) {
    riga_errata = riga;
    perche = std::string("UTF-16 non valido: ") + cosa;
    return std::nullopt;
  };
  for (std::size_t k = 2; k < testo.size(); k += 2) {
    if (k + 1 >= testo.size()) return errato("un numero dispari di byte");
    char32_t c = unita(k);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (k + 3 >= testo.size()) return errato("surrogato senza il suo seguito");
      const char32_t d = unita(k + 2);
      if (d < 0xDC00 || d > 0xDFFF) return errato("surrogato senza il suo seguito");
      c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      k += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return errato("surrogato isolato");
    }
    if (c == '\n') ++riga;
    metti_utf8(u, c);
  }
  return u;
}

namespace {

// The column (from 1, in characters) of the first character of a line that
// does not convert: the longest prefix, whole characters only, that does.
std::size_t colonna_errata(std::string_view riga) {
  std::size_t colonna = 1;
  for (std::size_t i = 0; i < riga.size(); ++colonna) {
    std::size_t j = i + 1;
    while (j < riga.size() && (static_cast<unsigned char>(riga[j]) & 0xC0) == 0x80) ++j;
    try {
      (void)utf8_in_cp1252(riga.substr(i, j - i));
    } catch (const std::invalid_argument&) {
      return colonna;
    }
    i = j;
  }
  return colonna;
}

}  // namespace

std::optional<std::string> da_utf8(const std::string& testo, int& riga_errata, std::string* perche) {
  std::string_view t = testo;
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  std::string r;
  r.reserve(t.size());
  int riga = 1;
  std::size_t inizio = 0;
  while (inizio < t.size()) {
    std::size_t fine = t.find('\n', inizio);
    fine = fine == std::string_view::npos ? t.size() : fine + 1;
    try {
      r += utf8_in_cp1252(t.substr(inizio, fine - inizio));
    } catch (const std::invalid_argument& e) {
      riga_errata = riga;
      if (perche) {
        const std::string_view m = e.what();
        const std::string colonna = std::to_string(colonna_errata(t.substr(inizio, fine - inizio)));
        *perche = m.rfind("UTF-8", 0) == 0
                      ? colonna + ": " + std::string(m) + " (byte che non sono UTF-8 come si deve)"
                      : colonna + ": un carattere che Windows-1252 non contiene (" + std::string(m) + ")";
      }
      return std::nullopt;
    }
    ++riga;
    inizio = fine;
  }
  return r;
}

}  // namespace scenario
