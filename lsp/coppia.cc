/*
 * Finds the other description of a draft's pair in the draft's folder. The draft's own kind comes
 * from tipo_del_testo. The other kind is sought first among open drafts, where the smallest path
 * wins, then among unopened .txt files on disk, taken by name order and only if no open draft was
 * found. A text counts only if it has a [generale] field. Each further description of either kind
 * is counted, for the note that names the two files compiled together. The first read failure is
 * kept in errore.
 */
#include "lsp/coppia.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/limiti.h"
#include "lsp/analisi.h"
#include "platform/cp1252.h"
#include "platform/piattaforma.h"

namespace scenario::lsp {
namespace {

bool finisce_in_txt(const std::string& nome) {
  if (nome.size() < 4) return false;
  std::string e = nome.substr(nome.size() - 4);
  for (char& c : e) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return e == ".txt";
}

// Paths are compared normalised, so "d/./a.txt" and "d/a.txt" are the same file.
std::string normale(const std::filesystem::path& p) { return p.lexically_normal().generic_string(); }

}  // namespace

descrizione tipo_della_bozza(const bozza& b) {
  // The file name, or the URI's last part for an unsaved draft, breaks a tie between the two
  // kinds.
  return tipo_del_testo(b.testo(), std::filesystem::path(b.percorso.empty() ? b.uri : b.percorso).filename().string());
}

coppia trova_coppia(const bozza& b, const bozze& aperte) {
  coppia c;
  const descrizione tipo = tipo_della_bozza(b);
  membro_coppia& proprio = tipo == descrizione::linea ? c.linea : c.treno;
  membro_coppia& altro = tipo == descrizione::linea ? c.treno : c.linea;
  proprio = {b.uri, b.percorso, b.contenuto, true, true};
  // An unsaved draft has no folder to search, so it stands alone.
  if (b.percorso.empty()) return c;
  // The other descriptions of the folder left out, for the note.
  int altre_linee = 0, altri_treni = 0;
  const auto conta = [&](descrizione t) { ++(t == descrizione::linea ? altre_linee : altri_treni); };

  const std::filesystem::path cartella = std::filesystem::path(b.percorso).parent_path();
  const std::string io = normale(b.percorso);
  // Open documents of the folder first.
  for (const auto& [uri, x] : aperte.tutte()) {
    if (x.percorso.empty() || normale(x.percorso) == io) continue;
    if (normale(std::filesystem::path(x.percorso).parent_path()) != normale(cartella)) continue;
    if (!ha_generale(x.testo())) continue;
    const descrizione t = tipo_della_bozza(x);
    if (t == tipo) {
      conta(t);
      continue;
    }
    if (altro.presente) {
      conta(t);
      // Of two open candidates, the one with the smaller path stays, and the other is counted.
      if (altro.percorso < x.percorso) continue;
    }
    altro = {x.uri, x.percorso, x.contenuto, true, true};
  }

  std::vector<std::filesystem::path> file;
  std::error_code ec;
  // With an error code, an unreadable folder ends the search without throwing.
  for (std::filesystem::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2) || !finisce_in_txt(it->path().filename().string())) continue;
    // Open files were already seen above with their editor text, so they are not read from disk.
    if (normale(it->path()) == io || aperte.per_percorso(it->path().string())) continue;
    file.push_back(it->path());
  }
  // Sorting makes the first file by name the one taken, the same on every call.
  std::sort(file.begin(), file.end());
  auto sistema = piattaforma_di_sistema(cartella.string());
  for (const std::filesystem::path& f : file) {
    std::string testo;
    try {
      testo = cp1252_in_utf8(sistema->leggi(f.string(), kMassimoDescrizione));
    } catch (const errore_sistema& x) {
      // Only the first read failure is reported, and that file is skipped.
      if (c.errore.empty()) c.errore = f.filename().string() + ": " + x.descrizione();
      continue;
    }
    if (!ha_generale(testo)) continue;
    const descrizione t = tipo_del_testo(testo, f.filename().string());
    if (t == tipo || altro.presente) {
      conta(t);
      continue;
    }
    altro = {uri_da_percorso(f.string()), f.string(), std::make_shared<const std::string>(std::move(testo)), true, false};
  }
  // The note needs a partner and at least one description left out. For example, with a.txt and
  // b.txt both line descriptions, a.txt is taken and the note names it.
  if ((altre_linee > 0 || altri_treni > 0) && altro.presente) {
    const auto nome = [](const std::string& p) { return std::filesystem::path(p).filename().string(); };
    c.nota = "la cartella ha " + std::string(altre_linee > 0 ? "più descrizioni della linea" : "") +
             (altre_linee > 0 && altri_treni > 0 ? " e " : "") + (altri_treni > 0 ? "più descrizioni del treno" : "") +
             ": si compilano insieme " + nome(c.linea.percorso) + " e " + nome(c.treno.percorso);
  }
  return c;
}

}  // namespace scenario::lsp
