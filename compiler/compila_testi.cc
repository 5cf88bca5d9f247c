#include "compiler/compila_testi.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <utility>

#include "common/identita.h"
#include "common/limiti.h"
#include "common/nomi.h"
#include "common/rapporto.h"
#include "common/uscite.h"
#include "compiler/compilazione.h"
#include "compiler/diagnostica.h"
#include "compiler/oltre_arresto.h"
#include "compiler/orario_treno.h"
#include "compiler/avvisi.h"
#include "compiler/campi.h"
#include "compiler/parole.h"
#include "platform/cp1252.h"
#include "platform/percorsi.h"

namespace scenario {
namespace {

// The longest file name that the common file systems take, in bytes.
constexpr std::size_t kNomeMassimo = 255;

// The lines of a text whose first field is a keyword of a record of the
// line, and those whose first field is one of the train's.
struct record_riconosciuti {
  int linea = 0;
  int treno = 0;
};

record_riconosciuti riconosci_record(std::string_view testo) {
  record_riconosciuti n;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = fine_riga(testo, inizio);
    const std::string_view riga = testo.substr(inizio, fine - inizio);
    const std::string_view campo = riga.substr(0, riga.find(','));
    if (!intestazione(campo)) {
      const record_dei_file f = record_di_linea_e_treno(campo);
      n.linea += f.linea;
      n.treno += f.treno;
    }
    inizio = fine + 1;
  }
  return n;
}

}  // namespace

bool linea_come_treno(std::string_view linea) {
  const record_riconosciuti l = riconosci_record(linea);
  return l.treno > l.linea;
}

std::string descrizioni_scambiate(std::string_view linea, std::string_view treno) {
  // The train description is read only when the line looks like one: the
  // check runs before every compile of the tool and of the decompiler.
  const record_riconosciuti l = riconosci_record(linea);
  if (l.treno <= l.linea) return "";
  const record_riconosciuti t = riconosci_record(treno);
  if (t.linea > t.treno) {
    return "le due descrizioni sono scambiate: quella data come linea ha " + std::to_string(l.treno) +
           " record del treno, quella data come treno " + std::to_string(t.linea) +
           " record della linea; si danno prima la linea, poi il treno";
  }
  return "";
}

piattaforma_autore::piattaforma_autore(piattaforma& uscita, const std::string& nome_linea,
                                       const std::string& numero_treno, std::string linea, std::string treno)
    : piattaforma_inoltro(uscita) {
  std::string n_linea = nome_file(*this, nome_linea, numero_treno, file_scenario::descrizione_linea);
  std::string n_treno = nome_file(*this, nome_linea, numero_treno, file_scenario::descrizione_treno);
  copie_[n_linea] = std::move(linea);
  copie_[n_treno] = std::move(treno);
  nomi_.insert(std::move(n_linea));
  nomi_.insert(std::move(n_treno));
}

bool piattaforma_autore::esiste(const std::string& nome) {
  if (in_memoria(nome)) return copie_.count(nome) != 0 && eliminati_.count(nome) == 0;
  return piattaforma_inoltro::esiste(nome);
}

void piattaforma_autore::elimina(const std::string& nome) {
  if (in_memoria(nome)) {
    if (diagnosi_) return;
    if (!esiste(nome)) throw errore_sistema(nome, ENOENT, "No such file or directory");
    eliminati_.insert(nome);
    return;
  }
  piattaforma_inoltro::elimina(nome);
}

void piattaforma_autore::sostituisci(const std::string& temporaneo, const std::string& nome) {
  piattaforma_inoltro::sostituisci(temporaneo, nome);
  // The set's journal, and the earlier files put back after a failure, are
  // not files the compile wrote.
  auto base = [](const std::string& n) {
    const std::size_t s = n.find_last_of("/\\");
    return s == std::string::npos ? n : n.substr(s + 1);
  };
  const std::string t = base(temporaneo);
  if (base(nome).rfind(".scenario-", 0) == 0 || (e_temporaneo(t) && t.size() > 8 && t.substr(t.size() - 8) == ".vecchio")) {
    return;
  }
  for (const std::string& s : scritti) {
    if (s == nome) return;
  }
  scritti.push_back(nome);
}

std::string piattaforma_autore::leggi(const std::string& nome, std::size_t massimo) {
  if (in_memoria(nome)) {
    const auto it = copie_.find(nome);
    if (it == copie_.end() || eliminati_.count(nome) != 0) throw errore_sistema(nome, ENOENT, "No such file or directory");
    if (it->second.size() > massimo) throw errore_sistema(nome, EFBIG, descrizione_troppo_grande(massimo));
    return it->second;
  }
  return piattaforma_inoltro::leggi(nome, massimo);
}

std::string identita_inservibile(piattaforma& p, const identita& id) {
  for (const auto& [cosa, testo] : {std::pair<const char*, const std::string&>{"il nome della linea", id.nome_linea},
                                    std::pair<const char*, const std::string&>{"il numero del treno", id.numero_treno}}) {
    if (testo.empty()) return std::string(cosa) + " è vuoto";
    try {
      p.in_ansi(testo);
    } catch (const std::invalid_argument&) {
      return std::string(cosa) + " \"" + testo + "\" ha caratteri che Windows-1252 non contiene";
    }
    for (char c : testo) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
        return std::string(cosa) + " \"" + testo + "\" ha caratteri che un nome di file non ammette (/ \\ : * ? \" < > | o di controllo)";
      }
    }
  }
  for (file_scenario f : {file_scenario::geometria_linea, file_scenario::voci, file_scenario::celle,
                          file_scenario::descrizione_treno}) {
    const std::string nome = nome_semplice(id.nome_linea, id.numero_treno, f);
    if (nome.size() > kNomeMassimo) {
      return "il nome di file \"" + nome + "\" supera i " + std::to_string(kNomeMassimo) + " byte";
    }
  }
  return "";
}

esito_compilazione compila_testi(piattaforma& uscita, const identita& id, std::string linea, std::string treno,
                                 bool geometria, bool oltre_arresto,
                                 const std::function<bool(const modello&)>& scrivere) {
  esito_compilazione e;
  e.m.nome_linea = id.nome_linea;
  e.m.numero_treno = id.numero_treno;
  if (std::string perche = identita_inservibile(uscita, id); !perche.empty()) {
    e.fine = conclusione::sistema;
    e.errore = perche;
    return e;
  }
  if (std::string perche = descrizioni_scambiate(linea, treno); !perche.empty()) {
    e.fine = conclusione::sistema;
    e.errore = perche;
    return e;
  }
  // An empty line description gives no track: the run would end through
  // the error report after a failed read, which says nothing of the cause.
  if (linea.find_first_not_of(" \t\r\n") == std::string::npos) {
    e.fine = conclusione::rapporto;
    e.m.sorgente_file = 1;
    avvisa(e.m, avviso_vuota, 0, "la descrizione della linea è vuota: nessun file compilato");
    e.m.sorgente_file = 0;
    return e;
  }
  piattaforma_autore p(uscita, id.nome_linea, id.numero_treno, std::move(linea), std::move(treno));
  try {
    risultato_compilazione r = compila(p, id, geometria, scrivere);
    e.m = std::move(r.m);
    e.trattenuti = r.trattenuti;
    if (r.sistema) {
      e.fine = conclusione::sistema;
      e.errore = "impossibile scrivere " + r.sistema->file() + ": " + r.sistema->descrizione();
    } else if (r.rapporto) {
      e.fine = conclusione::rapporto;
      e.codice_rapporto = r.rapporto->codice;
      e.rapporto = testo_rapporto(e.codice_rapporto);
    } else {
      e.fine = e.m.guasti.empty() ? conclusione::pulita : conclusione::con_guasti;
    }
    // A timetable the train cannot keep loses no text: a warning.
    if (!r.sistema && !r.rapporto && e.m.profili_completati) avvisa_orari(e.m);
    if (!r.sistema && oltre_arresto) {
      p.per_diagnosi();
      esamina_oltre_arresto(p, e.m);
    }
    // The slips that the tool counts as errors fail a compile that recorded
    // no fault.
    for (const avviso& a : e.m.avvisi) {
      if (e.fine == conclusione::pulita && avviso_grave(a.tipo)) e.fine = conclusione::con_guasti;
    }
  } catch (const std::exception& x) {
    e.fine = conclusione::sistema;
    e.errore = std::string("compilazione non riuscita: ") + x.what();
  }
  // A set that failed was put back as it was: nothing of it was written.
  if (e.fine != conclusione::sistema) e.scritti = p.scritti;
  return e;
}

}  // namespace scenario
