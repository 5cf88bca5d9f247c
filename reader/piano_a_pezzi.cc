/*
 * Provides byte sources over a system file or a string, a cursor that decodes tagged geometry
 * numbers from a bounded buffer refilled on demand, and a plan source that walks the x and y
 * columns side by side. Building the plan checks the whole file once through controlla_geometria,
 * noting the offset of every kPasso-th value. It then finds where y begins by resuming from the
 * nearest noted offset. Each walk opens two fresh cursors, one at 0 and one at that start, so
 * memory stays at two buffers whatever the file's size.
 */
#include "reader/piano_a_pezzi.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "compiler/codifica.h"
#include "compiler/formato.h"
#include "compiler/formato_geometria.h"
#include "platform/percorsi.h"
#include "platform/piattaforma.h"
#include "reader/decodifica.h"

namespace scenario {
namespace {

std::string n(uint64_t v) { return std::to_string(v); }

class byte_file : public byte_a_pezzi {
 public:
  explicit byte_file(std::string nome) : nome_(std::move(nome)) {
    // errno is cleared so that fallisci reports the stream's own error, or EIO when the stream
    // failed without setting one.
    errno = 0;
    f_.open(percorso(nome_), std::ios::binary);
    if (!f_) fallisci();
    // The size comes from seeking to the end; a failed seek or a negative position is a failure.
    f_.seekg(0, std::ios::end);
    const std::streamoff fine = f_.tellg();
    if (!f_ || fine < 0) fallisci();
    byte_ = static_cast<uint64_t>(fine);
  }
  uint64_t byte() const override { return byte_; }
  void leggi(uint64_t offset, char* dove, std::size_t quanti) const override {
    // A previous read may have left eof or fail set, which would make the next seekg fail, so the
    // state is cleared first.
    f_.clear();
    errno = 0;
    f_.seekg(static_cast<std::streamoff>(offset));
    f_.read(dove, static_cast<std::streamsize>(quanti));
    // A short read counts as a failure, not only a failed stream.
    if (!f_ || static_cast<std::size_t>(f_.gcount()) != quanti) fallisci();
  }

 private:
  [[noreturn]] void fallisci() const {
    const int e = errno != 0 ? errno : EIO;
    throw errore_sistema(nome_, e, std::strerror(e));
  }

  std::string nome_;
  mutable std::ifstream f_;
  uint64_t byte_ = 0;
};

class byte_memoria : public byte_a_pezzi {
 public:
  explicit byte_memoria(std::string b) : b_(std::move(b)) {}
  uint64_t byte() const override { return b_.size(); }
  void leggi(uint64_t offset, char* dove, std::size_t quanti) const override {
    // There is no bounds check here: the caller must keep offset+quanti within byte(), as the base
    // class states.
    std::memcpy(dove, b_.data() + offset, quanti);
  }

 private:
  std::string b_;
};

double valore(const numero_etichettato& v) {
  // An empty value becomes NaN, so every metre of a walk still yields two doubles.
  return v.etichetta == numero_etichettato::vuoto ? std::numeric_limits<double>::quiet_NaN() : v.come_reale();
}

// Every this many values the check notes where the next one starts, so that
// the y column is found again without holding every offset.
constexpr uint64_t kPasso = 4096;

class piano_file : public piano_in_file {
 public:
  piano_file(std::shared_ptr<const byte_a_pezzi> b, std::size_t pezzo)
      : b_(std::move(b)), pezzo_(std::max<std::size_t>(pezzo, 16)) {
    std::vector<uint64_t> tappe;
    // tappe receives the offsets of values 0, kPasso, 2·kPasso and so on, and per_colonna is half
    // the value count.
    const uint64_t per_colonna = controlla_geometria(*b_, pezzo_, kPasso, [&tappe](uint64_t, uint64_t offset) {
      tappe.push_back(offset);
    });
    metri_ = static_cast<int64_t>(per_colonna);
    // The y column starts at value index per_colonna. For example, with 10000 per column, tappe[2]
    // is the offset of value 8192, and 1808 more steps reach value 10000.
    cursore_geometria c(*b_, tappe[static_cast<std::size_t>(per_colonna / kPasso)], pezzo_);
    for (uint64_t i = per_colonna / kPasso * kPasso; i < per_colonna; ++i) c.prossimo();
    inizio_y_ = c.pos();
  }
  int64_t metri() const override { return metri_; }
  const byte_a_pezzi& byte() const override { return *b_; }
  uint64_t inizio_y() const override { return inizio_y_; }
  void percorri(const ricevi_riga& riga) const override {
    cursore_geometria cx(*b_, 0, pezzo_), cy(*b_, inizio_y_, pezzo_);
    for (int64_t j = 0; j < metri_; ++j) {
      const double x = valore(cx.prossimo());
      const double y = valore(cy.prossimo());
      // A callback that returns false stops the walk early.
      if (!riga({j, x, y})) return;
    }
  }

 private:
  std::shared_ptr<const byte_a_pezzi> b_;
  std::size_t pezzo_;
  int64_t metri_ = 0;
  uint64_t inizio_y_ = 0;
};

}  // namespace

cursore_geometria::cursore_geometria(const byte_a_pezzi& b, uint64_t inizio, std::size_t pezzo)
    : b_(b),
      fine_(b.byte()),
      pos_(inizio),
      capienza_(static_cast<std::size_t>(
          std::min<uint64_t>(std::max<std::size_t>(pezzo, 16), fine_ > inizio ? fine_ - inizio : 0))),
      pezzo_(std::make_unique_for_overwrite<char[]>(capienza_)) {}

numero_etichettato cursore_geometria::prossimo_caricando() {
  const std::size_t k = static_cast<std::size_t>(std::min<uint64_t>(formato::kBytesReale, resto()));
  // A reload happens when pos_ lies outside the loaded window or its value, up to kBytesReale
  // bytes and fewer near the end, is not whole in it. The new window starts at pos_.
  if (pos_ < base_ || pos_ + k > base_ + caricati_) {
    base_ = pos_;
    caricati_ = static_cast<std::size_t>(std::min<uint64_t>(capienza_, resto()));
    b_.leggi(base_, pezzo_.get(), caricati_);
  }
  numero_etichettato v;
  // resto() bounds the decoder and pos_ is the offset it reports in errors, and the bytes it
  // consumed advance the cursor.
  pos_ += decodifica_etichettato(pezzo_.get() + (pos_ - base_), resto(), pos_, v);
  return v;
}

uint64_t controlla_geometria(const byte_a_pezzi& b, std::size_t pezzo, uint64_t ogni,
                             const std::function<void(uint64_t indice, uint64_t offset)>& valore) {
  if (b.byte() == 0) throw errore_decodifica(0, "file vuoto: nessun valore");
  uint64_t quanti = 0;
  uint64_t prossima_tappa = 0;
  // The offset is taken before salta, so each noted offset is where its value starts.
  for (cursore_geometria c(b, 0, pezzo); c.resto() > 0; ++quanti) {
    const uint64_t offset = c.pos();
    c.salta();
    if (quanti == prossima_tappa) {
      valore(quanti, offset);
      prossima_tappa += ogni;
    }
  }
  if (quanti % 2 != 0) {
    // The odd-count error is placed at the file size, the same offset decodifica_geometria uses
    // for it.
    throw errore_decodifica(b.byte(), "numero dispari di valori (" + n(quanti) +
                                          "): x e y devono averne tanti quanti i metri");
  }
  return quanti / 2;
}

std::shared_ptr<const byte_a_pezzi> byte_da_file(const std::string& nome) {
  return std::make_shared<byte_file>(nome);
}

std::shared_ptr<const byte_a_pezzi> byte_in_memoria(std::string byte) {
  return std::make_shared<byte_memoria>(std::move(byte));
}

std::shared_ptr<const piano_in_file> piano_a_pezzi(std::shared_ptr<const byte_a_pezzi> b, std::size_t pezzo) {
  return std::make_shared<piano_file>(std::move(b), pezzo);
}

}  // namespace scenario
