/*
 * Places one signal or one slowdown onto the model's track cells, checking every cell it needs
 * with libera before writing and, on refusal, recording a code with registra and naming the
 * occupant through nota_occupante. A mountain marker counts as free and is replaced with a warning
 * from avvisa_sostituzione. Values are packed with the 32-bit helpers, which throw
 * errore_esecuzione when a result leaves 32 bits, and stored through a16 and a8, which keep only
 * the low bits. Each placed cell gets segna_origine, and the record's main cell gets
 * annota_provenienza.
 */
#include "compiler/collocamento.h"

#include "compiler/avvisi.h"
#include "compiler/celle.h"
#include "compiler/guasti.h"
#include "compiler/esecuzione.h"
#include "compiler/occupanti.h"

namespace scenario {
namespace {

// The fault count is taken before registra so nota_occupante can attach the occupant of cell i to
// the faults just added.
void rifiuta_occupata(modello& m, int32_t codice, int64_t i) {
  const std::size_t prima = m.guasti.size();
  registra(m, codice);
  nota_occupante(m, prima, i);
}

}  // namespace

void memo_segnale(modello& m, segnale_record& s) {
  const int32_t posizione = s.posizione, sx = s.sx, dx = s.dx;
  // A reference, because a raised time is written back into the caller's record.
  int32_t& tempo = s.tempo;
  // Cell round(posizione/50 + 1): 6000 m gives cell 121.
  const int64_t w = cella_punto(posizione);
  cella& c = cella_a(m, w);
  if (!libera(c)) {
    const std::size_t prima = m.guasti.size();
    registra(m, codice_segnale_occupato);
    nota_occupante(m, prima, w);
    return;
  }
  if (c.tipo == cella_montagna) avvisa_sostituzione(m, posizione, "il segnale", c.tipo, w);
  c.tipo = cella_segnale;
  segna_origine(m, w, posizione);
  // Each light pair packs as left·10 + right: s1 2 and d1 5 give 25; dato4 is rapp·10 + sx·3 + dx,
  // so 1, 2, 2 give 18.
  c.dato1 = a16(piu32(per32(s.s1, 10), s.d1));
  c.dato2 = a16(piu32(per32(s.s2, 10), s.d2));
  c.dato3 = a16(piu32(per32(s.s3, 10), s.d3));
  c.dato4 = a16(piu32(piu32(per32(s.rapp, 10), per32(sx, 3)), dx));
  if (tempo >= 1 && tempo <= 100) tempo = 101;
  // a8 keeps the low byte: a time of 300 is stored as 44, -5 as 251.
  c.tempo_segnale = sx == 2 ? a8(tempo) : 0;
  annota_provenienza(m, genere_provenienza::segnale, posizione, w);
  // Marks are written without checking the cell: only its richiamo field changes. With sx 1 and dx
  // 0, k 1 on two cells back gives 31 and k 4 on eight cells back gives 34.
  for (int32_t k = 1; k <= 4; ++k) {
    // Near the origin the marks would fall before the track: they are left out.
    const int64_t r = w - 2 * k;
    if (r < 0) continue;
    cella_a(m, r).richiamo = a8(piu32(piu32(per32(sx, 30), per32(dx, 10)), k));
  }
}

void memo_rallentamento(modello& m, int32_t x, int32_t v, int32_t l, int32_t f_tt, int32_t f_ta,
                        int32_t d_v) {
  // Every test comes before the first write, so a refused slowdown leaves
  // the track as it was (code 20 apart).
  const bool avviso = x > 1500;
  if (!avviso) f_ta = 0;
  int64_t b = 0;
  if (avviso) {
    // For x = 1550 this is round(350/50 + 1) = cell 8, while the start is cell 32.
    b = cella_punto(meno32(x, 1200));
    if (!libera(cella_a(m, b))) {
      rifiuta_occupata(m, codice_avviso_occupato, b);
      return;
    }
  }
  const int64_t d = cella_punto(x);
  if (!libera(cella_a(m, d))) {
    rifiuta_occupata(m, codice_inizio_occupato, d);
    return;
  }
  const int64_t e = cella_punto(piu32(x, l));
  // The end may fall before cell 0 when l is negative, or past the last cell of the track.
  if (e < 0 || e > m.ultima_cella || e >= static_cast<int64_t>(m.celle.size())) {
    registra(m, codice_fine_fuori);
    return;
  }
  if (!libera(cella_a(m, e))) {
    rifiuta_occupata(m, codice_fine_occupato, e);
    return;
  }

  // A mountain marker on any of the slowdown's cells is replaced: warned
  // once per cell.
  const int64_t oggetti[] = {e, d, b};
  // b is used only with a warning; without one the loop stops before it.
  const int quanti = avviso ? 3 : 2;
  for (int k = 0; k < quanti; ++k) {
    const int64_t i = oggetti[k];
    if (k == 1 && d == e) continue;
    if (cella_a(m, i).tipo == cella_montagna) avvisa_sostituzione(m, x, "il rallentamento", cella_montagna, i);
  }
  for (int k = 0; k < quanti; ++k) segna_origine(m, oggetti[k], x);
  // The end is written before the start so that, when both round to one cell, the start's type is
  // the one left.
  cella& fine = cella_a(m, e);
  fine.tipo = cella_fine_rallentamento;
  if (d_v != 0) fine.dato2 = a16(d_v);
  // A slowdown short enough to end on its own start cell stays a start.
  cella& inizio = cella_a(m, d);
  inizio.tipo = cella_inizio_rallentamento;
  if (d_v != 0) inizio.dato2 = a16(d_v);
  if (avviso) {
    cella& c = cella_a(m, b);
    c.tipo = cella_avviso_rallentamento;
    if (d_v != 0) c.dato2 = a16(d_v);
    // The warning gets the speed but not the time, so its dato3 stays as it was.
    c.dato1 = a16(v);
  }
  for (cella* c : {&fine, &inizio}) {
    c->dato1 = a16(v);
    c->dato3 = a16(f_tt);
  }
  annota_provenienza(m, genere_provenienza::rallentamento, x, d);

  if (f_ta == 0) return;
  // This rounding differs from cella_punto: for x = 1550 it gives cell 7, one before the warning
  // cell 8.
  const int64_t a = cella_da(meno32(x, 1200));
  // All four cells are checked before any is written, yet the start, end and warning are already
  // placed by now.
  for (int64_t j = 0; j <= 3; ++j) {
    if (!libera(cella_a(m, a - j))) {
      rifiuta_occupata(m, codice_preavviso_occupato, a - j);
      return;
    }
  }
  for (int64_t j = 0; j <= 3; ++j) {
    cella& c = cella_a(m, a - j);
    if (c.tipo == cella_montagna) avvisa_sostituzione(m, x, "il preavviso di rallentamento", c.tipo, a - j);
    c.tipo = cella_preavviso;
    segna_origine(m, a - j, x);
    // The cell nearest the warning gets 1 and the farthest gets 4.
    c.dato1 = a16(j + 1);
    if (d_v != 0) c.dato2 = a16(j + 1);
  }
}

}  // namespace scenario
