#include "common/uscite.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace scenario {
namespace {

constexpr std::string_view kIntestazione = "scenario: insieme di file\n";
constexpr std::string_view kFine = "fine\n";
constexpr std::size_t kGiornaleMassimo = 1 << 20;

std::string separatori(piattaforma& p) { return p.separatore() == "\\" ? "\\/" : p.separatore(); }

std::string base_di(piattaforma& p, const std::string& nome) {
  const std::size_t s = nome.find_last_of(separatori(p));
  return s == std::string::npos ? nome : nome.substr(s + 1);
}

std::string unisci(piattaforma& p, const std::string& cartella, const std::string& base) {
  return cartella.empty() ? base : cartella + p.separatore() + base;
}

// The old copy of an earlier file takes the name of the new file's
// temporary with another ending: unique in the folder as that one is, and
// known to the journal before it exists.
std::string nome_vecchio(const std::string& temporaneo) {
  const std::string fine = ".tmp";
  if (temporaneo.size() > fine.size() && temporaneo.compare(temporaneo.size() - fine.size(), fine.size(), fine) == 0) {
    return temporaneo.substr(0, temporaneo.size() - fine.size()) + ".vecchio";
  }
  return temporaneo + ".vecchio";
}

bool esiste_qualcosa(piattaforma& p, const std::string& nome) { return p.identita(nome, false).has_value(); }

struct riga_giornale {
  std::string temporaneo, nome, vecchio;  // base names
};

// The entries of a whole journal; nothing when it is not one.
std::optional<std::vector<riga_giornale>> leggi_giornale(const std::string& testo) {
  if (testo.compare(0, kIntestazione.size(), kIntestazione) != 0) return std::nullopt;
  if (testo.size() < kIntestazione.size() + kFine.size() ||
      testo.compare(testo.size() - kFine.size(), kFine.size(), kFine) != 0) {
    return std::nullopt;
  }
  std::vector<riga_giornale> righe;
  std::size_t i = kIntestazione.size();
  const std::size_t fine = testo.size() - kFine.size();
  while (i < fine) {
    const std::size_t a_capo = testo.find('\n', i);
    if (a_capo == std::string::npos || a_capo > fine) return std::nullopt;
    const std::string riga = testo.substr(i, a_capo - i);
    i = a_capo + 1;
    const std::size_t t1 = riga.find('\t');
    const std::size_t t2 = t1 == std::string::npos ? t1 : riga.find('\t', t1 + 1);
    if (t2 == std::string::npos || riga.find('\t', t2 + 1) != std::string::npos) return std::nullopt;
    riga_giornale r{riga.substr(0, t1), riga.substr(t1 + 1, t2 - t1 - 1), riga.substr(t2 + 1)};
    // Only names of the folder, and only this program's temporaries.
    for (const std::string* n : {&r.temporaneo, &r.nome, &r.vecchio}) {
      if (n->find_first_of("/\\") != std::string::npos || *n == "." || *n == "..") return std::nullopt;
    }
    if (!e_temporaneo(r.temporaneo) || r.nome.empty() || (!r.vecchio.empty() && !e_temporaneo(r.vecchio))) {
      return std::nullopt;
    }
    righe.push_back(std::move(r));
  }
  if (righe.empty()) return std::nullopt;
  return righe;
}

// The failure of a replacement, with its likely cause where the system
// tells one.
errore_sistema non_sostituibile(piattaforma& p, const errore_sistema& e, const std::string& nome) {
  const std::string causa = p.causa_probabile(e.numero());
  return errore_sistema(nome, e.numero(),
                        e.descrizione() + "; nessun file dell'insieme è stato cambiato" +
                            (causa.empty() ? std::string() : " (" + causa + ")"));
}

bool finisce_con(std::string_view s, std::string_view fine) {
  return s.size() > fine.size() && s.substr(s.size() - fine.size()) == fine;
}

// What a journal may name, checked before any of it is acted on: the
// temporaries of one run (one process), each with the old copy derived from
// it, and the names of one of the two kinds of set the programs write: the
// compiled files of one identity (N_T.sim and N_T.dat, with N_linea.dat or
// without it), or the two descriptions linea.txt and treno.txt. "" when it
// does; else the first name that does not belong.
std::string estraneo_al_giornale(const std::vector<riga_giornale>& righe) {
  std::string processo;
  std::vector<std::string> nomi;
  for (const riga_giornale& r : righe) {
    if (!finisce_con(r.temporaneo, ".tmp")) return r.temporaneo;
    const std::string p = r.temporaneo.substr(0, r.temporaneo.find('-', std::string_view(".scenario-").size()));
    if (processo.empty()) processo = p;
    if (p != processo) return r.temporaneo;
    if (!r.vecchio.empty() && r.vecchio != nome_vecchio(r.temporaneo)) return r.vecchio;
    if (e_temporaneo(r.nome) || r.nome.rfind(".scenario-insieme", 0) == 0 || r.nome.empty()) return r.nome;
    for (const riga_giornale& s : righe) {
      if (&s != &r && (s.nome == r.nome || s.temporaneo == r.temporaneo)) return r.nome;
    }
    nomi.push_back(r.nome);
  }
  std::sort(nomi.begin(), nomi.end());
  if (nomi == std::vector<std::string>{"linea.txt", "treno.txt"}) return "";
  // The compiled set: the train's two files share their stem N_T.
  std::string sim;
  for (const std::string& n : nomi) {
    if (finisce_con(n, ".sim")) sim = n;
  }
  if (sim.empty()) return nomi.front();
  const std::string tronco = sim.substr(0, sim.size() - 4);
  for (const std::string& n : nomi) {
    if (n == sim || n == tronco + ".dat") continue;
    // N_linea.dat, N a part of the stem before "_T".
    const std::string fine = "_linea.dat";
    if (nomi.size() == 3 && finisce_con(n, fine)) {
      const std::string linea = n.substr(0, n.size() - fine.size());
      if (tronco.size() > linea.size() + 1 && tronco.compare(0, linea.size() + 1, linea + "_") == 0) continue;
    }
    return n;
  }
  if (std::find(nomi.begin(), nomi.end(), tronco + ".dat") == nomi.end()) return sim;
  if (nomi.size() > 3) return nomi.back();
  return "";
}

// The text of an entry at the journal's name that is no file.
std::string non_un_giornale(genere_voce g) {
  switch (g) {
    case genere_voce::cartella: return "al posto del giornale dell'insieme c'è una cartella";
    case genere_voce::collegamento: return "al posto del giornale dell'insieme c'è un collegamento simbolico";
    default: return "al posto del giornale dell'insieme c'è una FIFO, un socket o un dispositivo";
  }
}

// A failure once the new set is in place.
errore_sistema errore_dopo_la_sostituzione(const errore_sistema& e, const std::string& nome, const char* cosa) {
  return errore_sistema(nome, e.numero(),
                        e.descrizione() + "; i file nuovi sono al loro posto, ma " + cosa +
                            " (la prossima esecuzione nella cartella toglie ciò che resta)");
}

}  // namespace

std::string cartella_di(piattaforma& p, const std::string& nome) {
  const std::size_t s = nome.find_last_of(separatori(p));
  return s == std::string::npos ? std::string() : nome.substr(0, s);
}

std::string nome_giornale(piattaforma& p, const std::string& cartella) {
  return unisci(p, cartella, ".scenario-insieme");
}

insieme_uscite::~insieme_uscite() { scarta(); }

void insieme_uscite::aggiungi(const std::string& nome, std::string_view byte) {
  bool dato = false;
  aggiungi_a_pezzi(nome, [&]() -> std::string_view {
    if (dato) return {};
    dato = true;
    return byte;
  });
}

void insieme_uscite::aggiungi_a_pezzi(const std::string& nome, const std::function<std::string_view()>& prossimo) {
  try {
    voci_.push_back({p_.scrivi_temporaneo(nome, prossimo), nome, "", false, false});
  } catch (...) {
    scarta();
    throw;
  }
}

void insieme_uscite::aggiungi_posizionato(const std::string& nome,
                                         const std::function<pezzo_posizionato()>& prossimo) {
  try {
    voci_.push_back({p_.scrivi_temporaneo_posizionato(nome, prossimo), nome, "", false, false});
  } catch (...) {
    scarta();
    throw;
  }
}

void insieme_uscite::conferma() {
  if (voci_.empty()) return;
  const std::string cartella = cartella_di(p_, voci_.front().nome);
  const std::string giornale = nome_giornale(p_, cartella);
  try {
    for (voce& v : voci_) {
      p_.verifica_sostituibile(v.nome);
      if (esiste_qualcosa(p_, v.nome)) v.vecchio = nome_vecchio(v.temporaneo);
    }
  } catch (const errore_sistema& e) {
    scarta();
    throw non_sostituibile(p_, e, e.file());
  }
  std::string testo(kIntestazione);
  for (const voce& v : voci_) {
    testo += base_di(p_, v.temporaneo) + "\t" + base_di(p_, v.nome) + "\t" +
             (v.vecchio.empty() ? std::string() : base_di(p_, v.vecchio)) + "\n";
  }
  testo += kFine;
  try {
    p_.scrivi(giornale, testo);
    p_.sincronizza_cartella(cartella);
  } catch (...) {
    scarta();
    throw;
  }
  // From here a killed run is completed by the next one.
  std::string fallito;
  try {
    for (voce& v : voci_) {
      fallito = v.nome;
      if (!v.vecchio.empty()) {
        p_.metti_da_parte(v.nome, v.vecchio);
        v.da_parte = true;
      }
    }
    for (voce& v : voci_) {
      fallito = v.nome;
      p_.sostituisci(v.temporaneo, v.nome);
      v.in_posto = true;
    }
  } catch (const errore_sistema& e) {
    annulla(giornale);
    throw non_sostituibile(p_, e, fallito);
  } catch (...) {
    annulla(giornale);
    throw;
  }
  // The set is in place. Every step that follows is tried, and the first
  // failure is reported: the run did not end as it should, and what it
  // leaves (the journal, old copies) the next run removes as a set already
  // whole.
  std::optional<errore_sistema> primo;
  auto prova = [&](const std::string& nome, const char* cosa, const auto& passo) {
    try {
      passo();
    } catch (const errore_sistema& e) {
      if (!primo) primo = errore_dopo_la_sostituzione(e, nome, cosa);
    }
  };
  prova(cartella.empty() ? std::string(".") : cartella, "la cartella non è stata scritta sul dispositivo",
        [&] { p_.sincronizza_cartella(cartella); });
  for (const voce& v : voci_) {
    if (!v.da_parte) continue;
    prova(v.vecchio, "la copia del file precedente non è stata rimossa", [&] {
      if (esiste_qualcosa(p_, v.vecchio)) p_.elimina(v.vecchio);
    });
  }
  prova(giornale, "il giornale dell'insieme non è stato rimosso", [&] { p_.elimina(giornale); });
  voci_.clear();
  if (primo) throw *primo;
}

void insieme_uscite::annulla(const std::string& giornale) {
  bool tutto = true;
  // Backwards: the files not yet in place first, the one that failed among
  // them. Where one cannot go back the undoing stops, so that every file
  // from there on is still new or still has its temporary, and the journal
  // completes the new set at the next run.
  for (auto it = voci_.rbegin(); it != voci_.rend(); ++it) {
    voce& v = *it;
    try {
      if (v.da_parte) {
        // A second link of the file still under its name: the copy only
        // goes. Otherwise the copy goes back over the name.
        const std::optional<identita_file> copia = p_.identita(v.vecchio, false);
        if (!v.in_posto && copia && copia == p_.identita(v.nome, false)) {
          p_.elimina(v.vecchio);
        } else {
          p_.sostituisci(v.vecchio, v.nome);
        }
        v.da_parte = false;
      } else if (v.in_posto && v.vecchio.empty()) {
        p_.elimina(v.nome);
      }
      v.in_posto = false;
    } catch (const errore_sistema&) {
      tutto = false;
      break;
    }
  }
  if (!tutto) {
    // What could not go back stays with the journal, which the next run
    // completes: the new files whose temporaries remain go in, the earlier
    // ones go back where a name was left empty.
    voci_.clear();
    return;
  }
  scarta();
  try {
    p_.elimina(giornale);
  } catch (const errore_sistema&) {
  }
}

void insieme_uscite::scarta() {
  for (const voce& v : voci_) {
    if (v.in_posto) continue;
    try {
      p_.elimina(v.temporaneo);
    } catch (...) {
      // Nothing better to do with a temporary that will not go; the failure
      // that matters is the one being reported.
    }
  }
  voci_.clear();
}

std::string nome_giornale_danneggiato(piattaforma& p, const std::string& cartella) {
  return unisci(p, cartella, ".scenario-insieme-danneggiato");
}

namespace {

// The names a recovery works on in one folder.
struct nomi_ripristino {
  std::string cartella, giornale, danneggiato;
};

// The set of a journal this program wrote, completed: the new files whose
// temporaries remain go in, the earlier ones go back where a name was left
// empty; then the old copies and the journal go. What was done.
std::string completa_insieme(piattaforma& p, const nomi_ripristino& n, const std::vector<riga_giornale>& righe,
                             std::vector<std::string>* messi_qui) {
  const std::string& cartella = n.cartella;
  int messi = 0, rimessi = 0;
  for (const riga_giornale& r : righe) {
    const std::string t = unisci(p, cartella, r.temporaneo);
    const std::string nome = unisci(p, cartella, r.nome);
    const std::string vecchio = r.vecchio.empty() ? std::string() : unisci(p, cartella, r.vecchio);
    if (p.genere(t) == genere_voce::file) {
      p.sostituisci(t, nome);
      ++messi;
      if (messi_qui) messi_qui->push_back(nome);
    } else if (!vecchio.empty() && !esiste_qualcosa(p, nome) && esiste_qualcosa(p, vecchio)) {
      // A run that failed and could not put this one back.
      p.sostituisci(vecchio, nome);
      ++rimessi;
      if (messi_qui) messi_qui->push_back(nome);
    }
  }
  p.sincronizza_cartella(cartella);
  for (const riga_giornale& r : righe) {
    if (!r.vecchio.empty() && esiste_qualcosa(p, unisci(p, cartella, r.vecchio))) {
      p.elimina(unisci(p, cartella, r.vecchio));
    }
  }
  // With no file to put in place the set was whole already: a run that
  // could not tidy up after it, or was stopped while doing so.
  std::string fatto = messi + rimessi == 0
                          ? "rimossi il giornale e le copie di un insieme di file già intero"
                          : "completato l'insieme di file che un'esecuzione interrotta aveva lasciato a metà (" +
                                std::to_string(messi) + " di " + std::to_string(righe.size()) +
                                " file messi al loro posto)";
  p.elimina(n.giornale);
  return fatto;
}

// The journal file of the folder acted on: its set completed when this
// program wrote it, else the journal set aside. What was done.
std::string tratta_giornale(piattaforma& p, const nomi_ripristino& n, std::vector<std::string>* messi_qui) {
  std::optional<std::vector<riga_giornale>> righe;
  std::string estraneo;
  try {
    righe = leggi_giornale(p.leggi_proprio(n.giornale, kGiornaleMassimo));
  } catch (const errore_sistema& e) {
    if (e.numero() != EFBIG) throw;
  }
  if (righe) estraneo = estraneo_al_giornale(*righe);
  if (righe && estraneo.empty()) return completa_insieme(p, n, *righe, messi_qui);
  // Not a journal this program wrote: nothing it names is touched, and
  // the temporaries stay for the user to look at.
  p.sostituisci(n.giornale, n.danneggiato);
  return std::string("il giornale ") + (righe ? "nomina " + estraneo + ", che non è un file di un insieme" :
                                                "non si legge") +
         ": messo da parte come .scenario-insieme-danneggiato, e i file lasciati come sono";
}

// The temporaries that earlier runs left in the folder, removed: how many.
int rimuovi_temporanei(piattaforma& p, const std::string& cartella) {
  int rimossi = 0;
  for (const std::string& n : p.elenca(cartella)) {
    if (!e_temporaneo(n)) continue;
    const std::string nome = unisci(p, cartella, n);
    // A file, or a dangling link (the copy of one kept aside); never a
    // folder.
    if (!p.esiste(nome) && !(esiste_qualcosa(p, nome) && !p.identita(nome, true))) continue;
    p.elimina(nome);
    ++rimossi;
  }
  return rimossi;
}

}  // namespace

std::string ripristina_cartella(piattaforma& p, const std::string& cartella, std::vector<std::string>* messi_qui) {
  const nomi_ripristino n{cartella, nome_giornale(p, cartella), nome_giornale_danneggiato(p, cartella)};
  const std::string qui = cartella.empty() ? std::string(".") : cartella;
  std::string fatto;
  const genere_voce g = p.genere(n.giornale);
  if (g != genere_voce::nessuna && g != genere_voce::file) {
    // Nothing the programs make: it is neither read nor written through,
    // and the run stops before anything in the folder changes.
    throw errore_sistema(n.giornale, g == genere_voce::cartella ? EISDIR : EINVAL,
                         non_un_giornale(g) + ", che nessuno dei due programmi vi mette: va tolta di lì; nessun "
                                              "file è stato scritto");
  }
  if (g == genere_voce::file) fatto = tratta_giornale(p, n, messi_qui);
  if (p.genere(n.danneggiato) != genere_voce::nessuna) {
    // Until the user has looked, the temporaries may be all that is left of
    // a file: none is removed.
    return qui + ": " + (fatto.empty() ? std::string() : fatto + "; ") +
           "c'è un giornale danneggiato (.scenario-insieme-danneggiato): controllare i file .scenario-*.tmp e "
           ".scenario-*.vecchio della cartella, poi rimuoverli insieme al giornale danneggiato";
  }
  const int rimossi = rimuovi_temporanei(p, cartella);
  if (rimossi > 0) {
    fatto += (fatto.empty() ? "rimossi " : "; rimossi ") + std::to_string(rimossi) +
             " file temporanei lasciati da esecuzioni precedenti";
  }
  if (fatto.empty()) return fatto;
  return qui + ": " + fatto;
}

std::string avviso_insieme_incompleto(piattaforma& p, const std::string& nome) {
  const std::string cartella = cartella_di(p, nome);
  if (!p.esiste(nome_giornale(p, cartella))) return "";
  return "l'insieme di file in " + (cartella.empty() ? std::string(".") : cartella) +
         " è incompleto: un'esecuzione è stata interrotta mentre lo sostituiva (la prossima compilazione in quella "
         "cartella lo completa)";
}

std::vector<std::string> avvisi_insiemi_incompleti(piattaforma& p, const std::vector<std::string>& file) {
  std::vector<std::string> avvisi;
  for (const std::string& f : file) {
    const std::string a = avviso_insieme_incompleto(p, f);
    if (!a.empty() && std::find(avvisi.begin(), avvisi.end(), a) == avvisi.end()) avvisi.push_back(a);
  }
  return avvisi;
}

std::unique_ptr<blocco_cartella> prendi_cartella(piattaforma& p, const std::string& cartella, int attesa_ms) {
  std::unique_ptr<blocco_cartella> b = p.blocca(cartella, attesa_ms);
  const std::string riga = ripristina_cartella(p, cartella);
  if (!riga.empty()) p.annota(riga);
  return b;
}

std::string descrizione_cartella_occupata() {
  // Who holds it is not known: another run of either program, or any
  // process that locked the folder.
  return "la cartella è tenuta da un altro processo, che non l'ha lasciata in tempo";
}

}  // namespace scenario
