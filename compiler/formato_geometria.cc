/*
 * Encodes and decodes the tagged numbers of the geometry file, streams the file in positioned
 * pieces and decodes it whole. pezzi_geometria_posizionati pulls rows from a sorgente_geometria in
 * batches into two reused buffers. It hands out each batch's x bytes on one call and its y bytes
 * on the next, each with its offset in the file. immagine_geometria places those pieces into one
 * string. decodifica_geometria checks every value in a first pass before it sizes and fills the
 * two columns.
 */
#include "compiler/formato_geometria.h"

#include <stdexcept>

#include "compiler/codifica.h"

namespace scenario {
namespace {

// Rows asked of the source at a time: two pieces of at most 80 kB, few
// enough writes that their cost stays below the bytes' own, and blocks that
// allocators serve from their pools: from 128 kB up glibc's malloc, and the
// sanitizers' allocator, map fresh pages for every block and unmap them
// after.
constexpr std::size_t kRighePerPezzoPosizionato = 8192;

std::string n(std::size_t v) { return std::to_string(v); }

}  // namespace

char* codifica_etichettato(char* p, const numero_etichettato& v) {
  namespace o = formato::etichettato;
  switch (v.etichetta) {
    case numero_etichettato::intero:
      metti_16(p + o::etichetta, formato::kEtichettaIntero);
      metti_16(p + o::valore, v.valore_intero);
      return p + formato::kBytesIntero;
    case numero_etichettato::reale:
      return codifica_reale(p, v.valore_reale);
    default:
      metti_16(p + o::etichetta, formato::kEtichettaVuoto);
      return p + formato::kBytesVuoto;
  }
}

std::size_t decodifica_etichettato(std::string_view byte, std::size_t offset, numero_etichettato& v) {
  // The pointer overload measures from `offset`, so the size it returns is added back to give the
  // absolute offset after the value.
  return offset + decodifica_etichettato(byte.data() + offset, byte.size() - offset, offset, v);
}

void rifiuta_etichettato(const char* p, uint64_t resto, uint64_t offset) {
  // Reached only after the inline decoder has refused a value, so the three throws tell the cases
  // apart: under two bytes, a tag with no size, or a known tag whose value runs past the end.
  if (resto < formato::kBytesVuoto) {
    throw errore_decodifica(offset, "etichetta troncata: resta 1 byte, ne servono 2");
  }
  const uint16_t etichetta = decodifica_u16(p + formato::etichettato::etichetta);
  if (misura_etichettato(etichetta) == 0) {
    throw errore_decodifica(offset, "etichetta " + std::to_string(etichetta) +
                                        " non valida: sono ammesse solo 0 (vuoto), 2 (intero) e 5 (reale)");
  }
  // A known tag can only fail for lack of bytes. For example, tag 5 with resto 6 reports 4 bytes
  // left after the tag.
  throw errore_decodifica(offset, "il valore dell'etichetta " + std::to_string(etichetta) +
                                      " va oltre la fine del file: restano " + std::to_string(resto - 2) + " byte");
}

pezzi_geometria_posizionati::pezzi_geometria_posizionati(sorgente_geometria& s)
    : s_(s),
      inizio_y_(s.byte_colonna_x()),
      blocco_x_(std::make_unique_for_overwrite<char[]>(kRighePerPezzoPosizionato * formato::kBytesReale)),
      blocco_y_(std::make_unique_for_overwrite<char[]>(kRighePerPezzoPosizionato * formato::kBytesReale)) {
  // Rewinding first makes both columns start from the source's first row, whatever was read from
  // it before.
  s_.riavvolgi();
}

pezzo_posizionato pezzi_geometria_posizionati::prossimo() {
  // The y half of the previous batch goes out on this call, while blocco_y_ still holds it. Its
  // offset is the end of the x column plus the y bytes already given.
  if (in_attesa_ > 0) {
    const pezzo_posizionato p{{blocco_y_.get(), in_attesa_}, inizio_y_ + y_};
    y_ += in_attesa_;
    in_attesa_ = 0;
    return p;
  }
  std::size_t byte_x = 0, byte_y = 0;
  if (s_.prossime_in_byte_entrambe(blocco_x_.get(), blocco_y_.get(), kRighePerPezzoPosizionato, byte_x, byte_y) == 0) {
    // Once the source is exhausted, the x bytes handed out must equal the declared x column.
    // Otherwise every y piece would have been placed at a wrong offset.
    if (x_ != inizio_y_) throw std::logic_error("la colonna x non ha i byte dichiarati");
    return {};
  }
  const pezzo_posizionato p{{blocco_x_.get(), byte_x}, x_};
  x_ += byte_x;
  in_attesa_ = byte_y;
  // Checked after each batch, so an overrun is caught before the matching y piece is handed out.
  if (x_ > inizio_y_) throw std::logic_error("la colonna x supera i byte dichiarati");
  return p;
}

std::string immagine_geometria(sorgente_geometria& s) {
  pezzi_geometria_posizionati pezzi(s);
  std::string tutto;
  for (pezzo_posizionato p = pezzi.prossimo(); !p.byte.empty(); p = pezzi.prossimo()) {
    const auto inizio = static_cast<std::size_t>(p.posizione);
    // Pieces arrive out of file order: x from the front, y from the middle. The string grows to
    // each piece's end and the piece is written in place; the bytes added by growing are zero
    // until a later piece covers them.
    if (tutto.size() < inizio + p.byte.size()) tutto.resize(inizio + p.byte.size());
    tutto.replace(inizio, p.byte.size(), p.byte);
  }
  return tutto;
}

geometria decodifica_geometria(std::string_view byte) {
  if (byte.empty()) throw errore_decodifica(0, "file vuoto: nessun valore");
  // First every tag is checked and the values counted, then x and y are
  // filled in place.
  std::size_t quanti = 0;
  numero_etichettato v;
  // The counting pass throws at the first bad or cut value, before anything is allocated, and its
  // count sizes both columns.
  for (std::size_t p = 0; p < byte.size(); ++quanti) p = decodifica_etichettato(byte, p, v);
  // An odd count cannot split into x and y, so the fault names the file's end as its offset.
  if (quanti % 2 != 0) {
    throw errore_decodifica(byte.size(), "numero dispari di valori (" + n(quanti) +
                                             "): x e y devono averne tanti quanti i metri");
  }
  geometria g;
  g.x.resize(quanti / 2);
  g.y.resize(quanti / 2);
  std::size_t p = 0;
  // This second pass meets only values the first pass accepted. y starts at the offset where x
  // ended.
  for (numero_etichettato& x : g.x) p = decodifica_etichettato(byte, p, x);
  for (numero_etichettato& y : g.y) p = decodifica_etichettato(byte, p, y);
  return g;
}

}  // namespace scenario
