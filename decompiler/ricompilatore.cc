// The seam to the compiler: the only place of the decompiler that runs it.
#include "decompiler/decompila.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/nomi.h"
#include "compiler/compila_testi.h"
#include "compiler/formato_geometria.h"
#include "compiler/treni_su_linea.h"
#include "compiler/voci.h"
#include "decompiler/confronto.h"
#include "platform/cp1252.h"
#include "platform/piattaforma_memoria.h"

namespace scenario {
namespace {

using decompilazione::colonne_scritte;
using decompilazione::confronto_geometria;

// The memory platform, but the line geometry goes to the comparison as it
// is written and leaves an empty file: it is tens of megabytes on a long
// line. A fault reading the original is kept for after the compile, which
// would otherwise take it for its own.
class piattaforma_confronto : public piattaforma_memoria {
 public:
  // The comparison is held by reference, so it must outlive this platform; only the file named
  // `geometria` is diverted, every other write goes to memory as usual.
  piattaforma_confronto(std::string geometria, confronto_geometria& c)
      : geometria_(std::move(geometria)), colonne_(c) {}

  std::string scrivi_temporaneo_posizionato(const std::string& nome,
                                            const std::function<pezzo_posizionato()>& prossimo) override {
    if (nome != geometria_) return piattaforma_memoria::scrivi_temporaneo_posizionato(nome, prossimo);
    // Pieces are pulled until one comes back with no bytes, which ends the file.
    for (pezzo_posizionato p = prossimo(); !p.byte.empty(); p = prossimo()) {
      // After a fault the remaining pieces are still drained without comparing, so the compile can
      // finish writing; the fault waits in `errore_`.
      if (errore_) continue;
      try {
        colonne_.pezzo(p);
      } catch (...) {
        errore_ = std::current_exception();
      }
    }
    // An empty file of that name is left in memory, so the geometry is never held whole.
    return piattaforma_memoria::scrivi_temporaneo(nome, [] { return std::string_view(); });
  }

  std::optional<uint64_t> righe() const {
    // A fault stored during the write surfaces only here, after the compile, and leaves `compila`
    // as an exception.
    if (errore_) std::rethrow_exception(errore_);
    return colonne_.righe();
  }

 private:
  std::string geometria_;
  colonne_scritte colonne_;
  std::exception_ptr errore_;
};

}  // namespace

ricompilatore ricompilatore_in_memoria(const std::array<voce, kNumeroVoci>& voci, const nomi_sorgenti& nomi,
                                       bool oltre_arresto) {
  // The scenario identity comes from the names of the line and train entries, turned from CP1252
  // into UTF-8.
  const identita id{cp1252_in_utf8(voci[voce_linea].nome), cp1252_in_utf8(voci[voce_treno].nome)};
  ricompilatore c;
  c.su_linea = [id](const std::string& linea) -> prova_treno {
    // The line is read once into a shared object, and each trial made from it asks that object
    // only for the track a train gives.
    auto treni = std::make_shared<const treni_su_linea>(id, linea);
    return [treni](const std::string& treno) { return treni->celle(treno); };
  };
  c.compila = [id, nomi, oltre_arresto](const std::string& linea, const std::string& treno, const piano_in_file* piano) {
    ricompilato r;
    std::optional<confronto_geometria> confronto;
    if (piano) confronto.emplace(*piano);
    piattaforma_memoria tenuti;  // the geometry held whole, on the way back
    std::optional<piattaforma_confronto> confrontati;
    // The geometry file name is taken from `tenuti`, so the diverted write matches the name the
    // compiler uses.
    if (piano) confrontati.emplace(nome_file(tenuti, id.nome_linea, id.numero_treno, file_scenario::geometria_linea),
                                   *confronto);
    piattaforma_memoria& memoria = confrontati ? *confrontati : tenuti;
    const esito_compilazione e = compila_testi(memoria, id, linea, treno, piano != nullptr, oltre_arresto);
    // The faults are kept whatever the outcome, so they reach the author even when no file comes
    // out.
    r.guasti = diagnosi_del_modello(e.m, nomi, true);
    if (e.fine == conclusione::rapporto) {
      r.perche = "la compilazione è finita nel rapporto d'errore \"" + e.rapporto + "\": " +
                 significato_rapporto(e.codice_rapporto);
      return r;
    }
    if (e.fine == conclusione::sistema) {
      r.perche = "l'identità delle voci 85 e 86 non si può usare: " + e.errore;
      return r;
    }
    auto leggi = [&](file_scenario f) {
      return memoria.leggi(nome_file(memoria, id.nome_linea, id.numero_treno, f));
    };
    r.file.voci = leggi(file_scenario::voci);
    r.file.celle = leggi(file_scenario::celle);
    r.scritto = true;
    if (!piano) return r;
    // No row count means the geometry was written in a shape the piecewise comparison could not
    // follow.
    std::optional<uint64_t> righe = confrontati->righe();
    if (!righe) {
      // Written in another shape: compiled again, held whole and decoded.
      confrontati.reset();
      confronto.emplace(*piano);
      piattaforma_memoria intera;
      // This second compile always writes the geometry and stops where reading stops; its outcome
      // is not checked here.
      compila_testi(intera, id, linea, treno, true, false);
      try {
        const geometria g =
            decodifica_geometria(intera.leggi(nome_file(intera, id.nome_linea, id.numero_treno, file_scenario::geometria_linea)));
        for (int asse = 0; asse < 2; ++asse) {
          // Axis 0 takes the x values and axis 1 the y values, in file order.
          for (const numero_etichettato& v : asse == 0 ? g.x : g.y) confronto->valore(asse, v);
        }
        righe = g.x.size();
      } catch (const errore_decodifica& x) {
        r.geometria_illeggibile = errore_scenario(tipo_file::geometria, x.offset(), x.motivo()).what();
        return r;
      }
    }
    // The comparison ends at the row count, here the number of x values, and an empty list of
    // differences means byte for byte equal.
    r.differenze_geometria = confronto->finisci(*righe);
    r.geometria_identica = r.differenze_geometria.empty();
    return r;
  };
  return c;
}

}  // namespace scenario
