/*
 * Implements the in-memory platform: the `file` map from full name to content stands for the disk,
 * and failures are thrown as `errore_sistema` with the errno the system would give. Folders are
 * never stored; `crea_cartella` and `elenca` work them out from file names. `scrivi_temporaneo`
 * fills a fresh entry, and `sostituisci` then moves it to its real name. Locks share the
 * `bloccate_` set with the lock objects they return, so a lock can outlive the platform.
 */
#include "platform/piattaforma_memoria.h"

#include <cerrno>
#include <functional>

#include "platform/cp1252.h"

namespace scenario {

bool piattaforma_memoria::esiste(const std::string& nome) { return file.count(nome) != 0; }

void piattaforma_memoria::elimina(const std::string& nome) {
  if (file.erase(nome) == 0) throw errore_sistema(nome, ENOENT, "No such file or directory");
}

std::string piattaforma_memoria::scrivi_temporaneo(const std::string& nome,
                                                   const std::function<std::string_view()>& prossimo) {
  std::string temporaneo;
  do {
    // The counter gives each call a new suffix, and the loop also skips any name a test has
    // already put in `file`.
    temporaneo = nome_temporaneo(nome, "/", 0, ++temporanei_);
  } while (file.count(temporaneo) != 0);
  // The entry exists before the first piece, so a source that yields nothing still leaves an empty
  // file.
  std::string& f = file[temporaneo];
  try {
    for (std::string_view pezzo = prossimo(); !pezzo.empty(); pezzo = prossimo()) f += pezzo;
  } catch (...) {
    file.erase(temporaneo);
    throw;
  }
  return temporaneo;
}

void piattaforma_memoria::sostituisci(const std::string& temporaneo, const std::string& nome) {
  const auto it = file.find(temporaneo);
  if (it == file.end()) throw errore_sistema(nome, ENOENT, "No such file or directory");
  if (aperti.count(nome) != 0 || aperti.count(temporaneo) != 0) {
    throw errore_sistema(nome, EBUSY, "Device or resource busy");
  }
  // The content is taken before `erase`, which would destroy it; the assignment overwrites any
  // file already at `nome`.
  std::string contenuto = std::move(it->second);
  file.erase(it);
  file[nome] = std::move(contenuto);
}

std::string piattaforma_memoria::leggi(const std::string& nome, std::size_t massimo) {
  const auto it = file.find(nome);
  if (it == file.end()) throw errore_sistema(nome, ENOENT, "No such file or directory");
  // A file of exactly `massimo` bytes is still returned.
  if (it->second.size() > massimo) throw errore_sistema(nome, EFBIG, descrizione_troppo_grande(massimo));
  return it->second;
}

std::vector<std::string> piattaforma_memoria::crea_cartella(const std::string& nome) {
  // For "a/b/c" the parts checked are "a", "a/b" and "a/b/c"; searching from `fine + 1` lets a
  // leading '/' stay part of the first piece.
  for (std::size_t fine = 0; fine != std::string::npos;) {
    fine = nome.find('/', fine + 1);
    const std::string parte = nome.substr(0, fine);
    if (file.count(parte) != 0) throw errore_sistema(parte, ENOTDIR, "Not a directory");
  }
  return {};
}

void piattaforma_memoria::metti_da_parte(const std::string& nome, const std::string& copia) {
  const auto it = file.find(nome);
  if (it == file.end()) throw errore_sistema(nome, ENOENT, "No such file or directory");
  if (file.count(copia) != 0) throw errore_sistema(copia, EEXIST, "File exists");
  if (aperti.count(nome) != 0) throw errore_sistema(nome, EBUSY, "Device or resource busy");
  file[copia] = it->second;
  // With `sposta_da_parte` the copy followed by this erase acts as a move.
  if (sposta_da_parte) file.erase(nome);
}

void piattaforma_memoria::verifica_sostituibile(const std::string& nome) {
  if (aperti.count(nome) != 0) throw errore_sistema(nome, EBUSY, "Device or resource busy");
}

std::vector<std::string> piattaforma_memoria::elenca(const std::string& cartella) {
  std::vector<std::string> nomi;
  const std::string inizio = cartella + "/";
  // The map is sorted, so `lower_bound` reaches the first name with the prefix and the loop stops
  // at the first that lacks it.
  for (auto it = file.lower_bound(inizio); it != file.end() && it->first.compare(0, inizio.size(), inizio) == 0;
       ++it) {
    const std::string resto = it->first.substr(inizio.size());
    // Only direct children count: "mem/x" gives "x", but "mem/d/x" is left out.
    if (resto.find('/') == std::string::npos) nomi.push_back(resto);
  }
  return nomi;
}

std::optional<identita_file> piattaforma_memoria::identita(const std::string& nome, bool) {
  const auto it = file.find(nome);
  if (it == file.end()) return std::nullopt;
  // The identity depends only on the name, so the same name always gives the same pair; `segui`
  // makes no difference here.
  return identita_file{1, static_cast<uint64_t>(std::hash<std::string>{}(nome))};
}

std::unique_ptr<blocco_cartella> piattaforma_memoria::blocca(const std::string& cartella, int) {
  // A second lock on the same folder fails at once, whatever the wait asked for.
  if (!bloccate_->insert(cartella).second) {
    throw errore_cartella_occupata(cartella, EWOULDBLOCK, "Resource temporarily unavailable");
  }
  struct blocco : blocco_cartella {
    blocco(std::shared_ptr<std::set<std::string>> b, std::string c) : bloccate(std::move(b)), cartella(std::move(c)) {}
    // Dropping the lock object frees the folder for the next `blocca`.
    ~blocco() override { bloccate->erase(cartella); }
    std::shared_ptr<std::set<std::string>> bloccate;
    std::string cartella;
  };
  return std::make_unique<blocco>(bloccate_, cartella);
}

genere_voce piattaforma_memoria::genere(const std::string& nome) {
  if (const auto it = altre.find(nome); it != altre.end()) return it->second;
  return file.count(nome) != 0 ? genere_voce::file : genere_voce::nessuna;
}

std::string piattaforma_memoria::leggi_proprio(const std::string& nome, std::size_t massimo) {
  if (const auto it = altre.find(nome); it != altre.end()) {
    // A folder gives EISDIR; any other kind of entry in `altre` gives EINVAL.
    throw errore_sistema(nome, it->second == genere_voce::cartella ? EISDIR : EINVAL,
                         it->second == genere_voce::cartella ? "è una cartella, non un file" : "non è un file normale");
  }
  return leggi(nome, massimo);
}

std::string piattaforma_memoria::causa_probabile(int numero) {
  return numero == EBUSY ? "il file è forse tenuto aperto da un altro programma, come il simulatore" : "";
}

std::string piattaforma_memoria::in_ansi(std::string_view testo) { return utf8_in_cp1252(testo); }

std::string piattaforma_memoria::minuscole(std::string_view ansi) { return cp1252_minuscole(ansi); }

}  // namespace scenario
