/*
 * Turns chart data into one flat list of chart objects: stations, single-cell items, slowdowns,
 * curves, mountain stretches and gradient, speed and adhesion stretches. Each object carries a
 * metre range, a cell span, a value, a short label, a longer description and the source record
 * behind it. oggetti_grafico builds a single index of the records and passes it to each builder in
 * a fixed order, so the list comes out grouped by kind in that order. Cell k always stands at k·50
 * m. The label helpers are also used on their own for single cells.
 */
#include "chart/oggetti.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/grafico_pagina.h"
#include "chart/svg.h"
#include "compiler/voci.h"

namespace scenario {

using namespace grafico_interno;
using svg::num;

const char* nome_genere(genere_oggetto g) {
  switch (g) {
    case genere_oggetto::stazione: return "stazione";
    case genere_oggetto::segnale: return "segnale";
    case genere_oggetto::rallentamento: return "rallentamento";
    case genere_oggetto::avviso: return "avviso";
    case genere_oggetto::preavviso: return "preavviso";
    case genere_oggetto::abbattimento: return "abbattimento";
    case genere_oggetto::curva: return "curva";
    case genere_oggetto::pendenza: return "pendenza";
    case genere_oggetto::velocita: return "velocita";
    case genere_oggetto::aderenza: return "aderenza";
    case genere_oggetto::cartello_vmax: return "cartello_vmax";
    case genere_oggetto::cartello: return "cartello";
    case genere_oggetto::montagna: return "montagna";
  }
  // Reached only for values outside the enumerators, which get an empty name.
  return "";
}

namespace {

std::string gruppo_vmax(int16_t dato) {
  // dato = speed·20 + other speed / 5: the "s" speed and the "d" speed.
  const int v = dato;
  // For example, 2202 gives 110 with remainder 2, written "110+10". A remainder of 0 writes the
  // quotient alone.
  const int s = v / 20, resto = v % 20;
  return std::to_string(s) + (resto ? "+" + std::to_string(resto * 5) : "");
}

}  // namespace

std::string etichetta_vmax(const cella& c) {
  std::string t = gruppo_vmax(c.dato1) + "/" + gruppo_vmax(c.dato2) + "/" + gruppo_vmax(c.dato3);
  // The three groups are joined by "/", and a nonzero dato4 is appended after "≡".
  if (c.dato4) t += " ≡" + std::to_string(c.dato4);
  return t;
}

std::string nome_curva(const curva_ricostruita& c) {
  // "s" marks a left curve and "d" a right one. Class 0 is shown as "?".
  return std::string(c.sinistra ? "s" : "d") + (c.classe ? std::to_string(c.classe) : "?");
}

namespace {

// The radius is the reciprocal of the absolute rate of turn. A zero rate gives 0 rather than
// dividing by zero.
double raggio(const curva_ricostruita& c) { return std::fabs(c.tasso) > 0 ? 1 / std::fabs(c.tasso) : 0; }

}  // namespace

std::string etichetta_curva(const curva_ricostruita& c) {
  // For example, a rate of 0.002 on a right curve of class 5 gives "d5 R500".
  return nome_curva(c) + " R" + num(std::nearbyint(raggio(c)));
}

std::string etichetta_stazione(const voce& v) {
  const std::string orario = ora(v.orario);
  // An empty time drops the separating space as well.
  return utf8(v.nome) + (orario.empty() ? "" : " " + orario);
}

std::string testo_cartello(const dati_grafico& d, const cella& c) {
  // dato1 is checked against the table size before indexing. A negative or too large index, or an
  // empty name, falls back to "voce N", so a sign always has text.
  const std::string t =
      c.dato1 >= 0 && c.dato1 < kNumeroVoci ? utf8(d.voci[static_cast<std::size_t>(c.dato1)].nome) : "";
  return t.empty() ? "voce " + std::to_string(c.dato1) : t;
}

std::vector<tratto_rallentamento> rallentamenti(const std::vector<cella>& celle) {
  std::vector<tratto_rallentamento> r;
  for (std::size_t k = 0; k < celle.size(); ++k) {
    if (celle[k].tipo != cella_inizio_rallentamento) continue;
    // Each start is paired with the next end cell after it. A second start before that end makes
    // another stretch sharing the same end.
    std::size_t e = k + 1;
    while (e < celle.size() && celle[e].tipo != cella_fine_rallentamento) ++e;
    // A start with no end after it becomes a stretch of the start cell alone (fine = inizio).
    r.push_back({k, e < celle.size() ? e : k});
  }
  return r;
}

std::size_t celle_con_pendenza(const std::vector<cella>& celle) {
  std::size_t n = celle.size();
  while (n > 0 && celle.size() - n < 3 && celle[n - 1].pendenza == 0) --n;
  return n;
}

namespace {

// The records by kind and cell (or item): the last of each wins, as the
// last record written on a cell is the one that stands there.
class indice_provenienze {
 public:
  // The stable sort keeps records with equal keys in written order, so the last of each run is the
  // last record written. The index keeps a reference to o, which must outlive it.
  explicit indice_provenienze(const std::vector<provenienza>& o) : o_(o) {
    chiavi_.reserve(o.size());
    for (std::size_t i = 0; i < o.size(); ++i) chiavi_.emplace_back(chiave(o[i].genere, numero(o[i])), i);
    std::stable_sort(chiavi_.begin(), chiavi_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // The record of `genere` on cell (or item, or metre for curves) `n`.
  const provenienza* trova(genere_provenienza genere, int64_t n) const {
    // upper_bound finds the first key above k, so the entry just before it is the last one equal
    // to k, if any.
    const uint64_t k = chiave(genere, n);
    auto it = std::upper_bound(chiavi_.begin(), chiavi_.end(), k,
                               [](uint64_t v, const auto& e) { return v < e.first; });
    if (it == chiavi_.begin() || (it - 1)->first != k) return nullptr;
    return &o_[(it - 1)->second];
  }

  // The last record of `genere` keyed at most `n`, and not below `minimo`.
  const provenienza* fino_a(genere_provenienza genere, int64_t n, int64_t minimo) const {
    // The last entry keyed at most (genere, n) is taken. It is rejected if it falls below (genere,
    // minimo), which also rejects entries of an earlier kind, since the kind sits in the high
    // bits.
    auto it = std::upper_bound(chiavi_.begin(), chiavi_.end(), chiave(genere, n),
                               [](uint64_t v, const auto& e) { return v < e.first; });
    if (it == chiavi_.begin() || (it - 1)->first < chiave(genere, minimo)) return nullptr;
    return &o_[(it - 1)->second];
  }

 private:
  static int64_t numero(const provenienza& o) {
    // Stations are keyed by entry number, curves by metre, and everything else by cell.
    if (o.genere == genere_provenienza::stazione) return o.voce;
    if (o.genere == genere_provenienza::curva) return o.metro;
    return o.cella;
  }
  static uint64_t chiave(genere_provenienza g, int64_t n) {
    // Cells, items and metres are below 2^31 and never negative here.
    return (uint64_t{static_cast<uint8_t>(g)} << 32) | static_cast<uint32_t>(std::max<int64_t>(n, 0));
  }

  const std::vector<provenienza>& o_;
  std::vector<std::pair<uint64_t, std::size_t>> chiavi_;
};

std::string metri(int64_t m) { return intero(m) + " m"; }

// A signal's values as written, then its packed codes.
std::string testo_valori_segnale(const cella& c) {
  // The long description of a signal: the readable groups, followed by the raw dato1–4 codes and
  // the time.
  return "sx s1 s2 s3 / dx d1 d2 d3: " + etichetta_segnale(c) + " (dato1–4 " + std::to_string(c.dato1) + "/" +
         std::to_string(c.dato2) + "/" + std::to_string(c.dato3) + "/" + std::to_string(c.dato4) + ", tempo " +
         std::to_string(c.tempo_segnale) + ")";
}

// Runs of cells of one value, from cell 0 to `limite`: one stretch each.
void tratti_profilo(std::vector<oggetto_grafico>& r, const std::vector<cella>& celle, std::size_t limite,
                    genere_oggetto genere, const std::function<double(const cella&)>& valore,
                    const std::function<std::string(double)>& scritto, const indice_provenienze& provenienze,
                    genere_provenienza genere_record) {
  std::size_t inizio = 0;
  // k runs up to limite inclusive, so the last run is flushed at k == limite. For example, values
  // 5, 5, 7 with limite 3 give a stretch of 5 from 0 to 100 m and a stretch of 7 from 100 to 150
  // m. Cells at or past limite are ignored, and limite 0 gives no stretch.
  for (std::size_t k = 1; k <= limite; ++k) {
    if (k < limite && valore(celle[k]) == valore(celle[inizio])) continue;
    oggetto_grafico o;
    o.genere = genere;
    o.cella = static_cast<int32_t>(inizio);
    o.celle = static_cast<int32_t>(k - inizio);
    o.da = static_cast<int64_t>(inizio) * 50;
    o.a = static_cast<int64_t>(k) * 50;
    o.valore = valore(celle[inizio]);
    o.etichetta = num(o.valore);
    o.valori = scritto(o.valore);
    // The record is looked up on the run's first cell.
    o.record = provenienze.trova(genere_record, static_cast<int64_t>(inizio));
    r.push_back(std::move(o));
    inizio = k;
  }
}

oggetto_grafico su_cella(genere_oggetto g, std::size_t k) {
  oggetto_grafico o;
  o.genere = g;
  o.cella = static_cast<int32_t>(k);
  o.celle = 1;
  // A single-cell object starts and ends at the same metre.
  o.da = o.a = static_cast<int64_t>(k) * 50;
  return o;
}

// The stations, each on its marker's cell.
void oggetti_stazioni(std::vector<oggetto_grafico>& r, const dati_grafico& d, const indice_provenienze& provenienze,
                      const std::vector<int>& stazioni) {
  // Only the entries listed in stazioni become stations, in the order given.
  for (int i : stazioni) {
    const voce& v = d.voci[static_cast<std::size_t>(i)];
    oggetto_grafico o;
    o.genere = genere_oggetto::stazione;
    o.voce = i;
    o.da = o.a = v.posizione;
    o.etichetta = etichetta_stazione(v);
    o.valori = utf8(v.nome) + ": " + metri(v.posizione) + ", zona " + intero(v.inizio) + "–" + intero(v.fine) +
               " m, tipo " + std::to_string(v.tipo) + (v.orario > 0 ? ", orario " + ora(v.orario) : "");
    o.record = provenienze.trova(genere_provenienza::stazione, i);
    // The marker's cell: where the compiler put it, just before the zone's end.
    for (std::size_t k = 0; k < d.celle.size(); ++k) {
      if (d.celle[k].tipo == cella_stazione && d.celle[k].dato1 == i) {
        o.cella = static_cast<int32_t>(k);
        o.celle = 1;
      }
    }
    r.push_back(std::move(o));
  }
}

// A slowdown's warning board or early-warning board on cell k.
oggetto_grafico oggetto_avviso(const dati_grafico& d, std::size_t k, const indice_provenienze& provenienze) {
  const cella& c = d.celle[k];
  const bool avviso = c.tipo == cella_avviso_rallentamento;
  oggetto_grafico o = su_cella(avviso ? genere_oggetto::avviso : genere_oggetto::preavviso, k);
  o.valore = c.dato1;
  // Labels read "A 60" for a warning and "P3" for a pre-warning.
  o.etichetta = (avviso ? "A " : "P") + std::to_string(c.dato1);
  o.valori = avviso ? "avviso di rallentamento a " + std::to_string(c.dato1) + " km/h"
                    : "preavviso " + std::to_string(c.dato1);
  // The slowdown it announces: the first start after it.
  for (std::size_t e = k + 1; e < d.celle.size() && e <= k + 60; ++e) {
    if (d.celle[e].tipo == cella_inizio_rallentamento) {
      o.record = provenienze.trova(genere_provenienza::rallentamento, static_cast<int64_t>(e));
      break;
    }
  }
  return o;
}

// The objects that stand on one cell: signals, signs, warning boards and
// end marks, along the line.
void oggetti_sulle_celle(std::vector<oggetto_grafico>& r, const dati_grafico& d,
                         const indice_provenienze& provenienze) {
  // A single pass in cell order, so objects of this group come out ordered along the line.
  for (std::size_t k = 0; k < d.celle.size(); ++k) {
    const cella& c = d.celle[k];
    switch (c.tipo) {
      case cella_segnale: {
        oggetto_grafico o = su_cella(genere_oggetto::segnale, k);
        o.etichetta = etichetta_segnale(c);
        o.valori = testo_valori_segnale(c);
        o.record = provenienze.trova(genere_provenienza::segnale, static_cast<int64_t>(k));
        r.push_back(std::move(o));
        break;
      }
      case cella_indicatore_v_max: {
        oggetto_grafico o = su_cella(genere_oggetto::cartello_vmax, k);
        o.etichetta = etichetta_vmax(c);
        o.valori = "velocità a/b/c " + o.etichetta;
        o.record = provenienze.trova(genere_provenienza::cartello_vmax, static_cast<int64_t>(k));
        r.push_back(std::move(o));
        break;
      }
      case cella_cartello: {
        oggetto_grafico o = su_cella(genere_oggetto::cartello, k);
        o.voce = c.dato1;
        o.etichetta = testo_cartello(d, c);
        o.valori = o.etichetta;
        o.record = provenienze.trova(genere_provenienza::cartello, static_cast<int64_t>(k));
        r.push_back(std::move(o));
        break;
      }
      case cella_avviso_rallentamento:
      case cella_preavviso:
        r.push_back(oggetto_avviso(d, k, provenienze));
        break;
      case cella_abbattimento:
      case cella_abbattimento_zero: {
        oggetto_grafico o = su_cella(genere_oggetto::abbattimento, k);
        // The zero variant always gets value 0, whatever its dato1 holds.
        o.valore = c.tipo == cella_abbattimento ? c.dato1 : 0;
        o.etichetta = "abbattimento " + std::to_string(c.tipo == cella_abbattimento ? c.dato1 : 0);
        o.valori = o.etichetta;
        o.record = provenienze.trova(genere_provenienza::abbattimento, static_cast<int64_t>(k));
        r.push_back(std::move(o));
        break;
      }
      default:
        break;
    }
  }
}

void oggetti_rallentamenti(std::vector<oggetto_grafico>& r, const dati_grafico& d,
                           const indice_provenienze& provenienze) {
  for (const tratto_rallentamento& t : rallentamenti(d.celle)) {
    const cella& c = d.celle[t.inizio];
    oggetto_grafico o = su_cella(genere_oggetto::rallentamento, t.inizio);
    o.a = static_cast<int64_t>(t.fine) * 50;
    // The span counts both ends. For example, a start on cell 121 and an end on 131 give 11 cells,
    // from 6050 to 6550 m. An unmatched start gives one cell with da == a.
    o.celle = static_cast<int32_t>(t.fine - t.inizio + 1);
    o.valore = c.dato1;
    o.etichetta = std::to_string(c.dato1) + " km/h";
    o.valori = o.etichetta + " da " + metri(o.da) + " a " + metri(o.a) + ", f_tt " + std::to_string(c.dato3);
    o.record = provenienze.trova(genere_provenienza::rallentamento, static_cast<int64_t>(t.inizio));
    r.push_back(std::move(o));
  }
}

void oggetti_curve(std::vector<oggetto_grafico>& r, const std::vector<curva_ricostruita>& curve,
                   const indice_provenienze& provenienze) {
  for (const curva_ricostruita& c : curve) {
    oggetto_grafico o;
    o.genere = genere_oggetto::curva;
    o.da = c.inizio;
    // The end is computed in 64 bits from start plus length.
    o.a = static_cast<int64_t>(c.inizio) + c.lunghezza;
    // Left curves carry a negative class, so one value encodes both side and class.
    o.valore = c.sinistra ? -c.classe : c.classe;
    o.etichetta = etichetta_curva(c);
    o.valori = "curva " + nome_curva(c) + " da " + metri(c.inizio) + ", " + metri(c.lunghezza) + ", raggio " +
               num(std::nearbyint(raggio(c))) + " m";
    // The record written within a cell of where the plan starts turning.
    o.record = provenienze.fino_a(genere_provenienza::curva, c.inizio + 50, c.inizio - 50);
    r.push_back(std::move(o));
  }
}

void oggetti_montagne(std::vector<oggetto_grafico>& r, const dati_grafico& d, const indice_provenienze& provenienze) {
  for (const tratto_montagna& t : montagne(d.celle)) {
    oggetto_grafico o;
    o.genere = genere_oggetto::montagna;
    o.cella = static_cast<int32_t>(t.primo);
    // fine is exclusive, so the span is fine − primo cells.
    o.celle = static_cast<int32_t>(t.fine - t.primo);
    o.da = static_cast<int64_t>(t.primo) * 50;
    o.a = static_cast<int64_t>(t.fine) * 50;
    o.valore = t.tipo;
    o.etichetta = std::string(t.galleria ? "galleria" : "montagna") + " (tipo " + std::to_string(t.tipo) + ")";
    o.valori = o.etichetta + " da " + metri(o.da) + " a " + metri(o.a);
    o.record = provenienze.trova(genere_provenienza::montagna, static_cast<int64_t>(t.primo));
    r.push_back(std::move(o));
  }
}

// The gradient, speed and adhesion stretches.
void oggetti_profili(std::vector<oggetto_grafico>& r, const dati_grafico& d, const indice_provenienze& provenienze) {
  // Gradient stops where celle_con_pendenza cuts off the unset tail. Speed and adhesion cover
  // every cell.
  tratti_profilo(
      r, d.celle, celle_con_pendenza(d.celle), genere_oggetto::pendenza,
      [](const cella& c) { return static_cast<double>(c.pendenza) - 100; },
      [](double v) { return "pendenza " + num(v) + " per mille"; }, provenienze, genere_provenienza::pendenza);
  tratti_profilo(
      r, d.celle, d.celle.size(), genere_oggetto::velocita, [](const cella& c) { return c.velocita_max * 5.0; },
      [](double v) { return "velocità massima " + num(v) + " km/h"; }, provenienze, genere_provenienza::velocita);
  tratti_profilo(
      r, d.celle, d.celle.size(), genere_oggetto::aderenza,
      [](const cella& c) { return static_cast<double>(c.aderenza); },
      [](double v) { return "aderenza " + num(v); }, provenienze, genere_provenienza::aderenza);
}

}  // namespace

std::vector<oggetto_grafico> oggetti_grafico(const dati_grafico& d, const std::vector<curva_ricostruita>& curve,
                                             const std::vector<int>& stazioni) {
  // One index serves every builder, so records are sorted only once.
  const indice_provenienze provenienze(d.provenienze);
  std::vector<oggetto_grafico> r;
  // The builders' order fixes the order of kinds in the returned list.
  oggetti_stazioni(r, d, provenienze, stazioni);
  oggetti_sulle_celle(r, d, provenienze);
  oggetti_rallentamenti(r, d, provenienze);
  oggetti_curve(r, curve, provenienze);
  oggetti_montagne(r, d, provenienze);
  oggetti_profili(r, d, provenienze);
  return r;
}

}  // namespace scenario
