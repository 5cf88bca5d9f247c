#include "compiler/marcia.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace scenario {
namespace {

constexpr double kmh(int32_t v) { return v / 3.6; }

}  // namespace

double frenatura(const dati_marcia& d, const parametri_marcia& p) {
  return std::max(p.frenatura_minima, d.percentuale_frenata * p.frenatura_per_punto);
}

double lunghezza_treno(const dati_marcia& d, const parametri_marcia& p) {
  return std::max(0, d.vetture) * p.lunghezza_vettura;
}

double corsa_minima::tempo_tra(int32_t x, int32_t y) const {
  if (tempo.empty()) return 0.0;
  auto indice = [&](int32_t m) {
    if (!metri.empty()) return static_cast<std::size_t>(std::find(metri.begin(), metri.end(), m) - metri.begin());
    return static_cast<std::size_t>(std::clamp<int64_t>(int64_t{m} - da, 0, static_cast<int64_t>(tempo.size()) - 1));
  };
  const std::size_t i = indice(x), j = indice(y);
  if (i >= tempo.size() || j >= tempo.size()) return std::numeric_limits<double>::quiet_NaN();
  if (fermi[j] != fermi[i]) return std::numeric_limits<double>::infinity();
  return tempo[j] - tempo[i];
}

namespace {

// The limit in force at each of the `n` metres from `da` (m/s): the cells'
// limits, and a slowdown's speed from its start until the whole train is
// past its end.
std::vector<double> limiti_in_vigore(const dati_marcia& d, int32_t da, int32_t a, std::size_t n,
                                     const parametri_marcia& p) {
  // A cell's limit holds for its fifty metres, written as one run; before
  // metre 0 the division rounds towards zero, so those go one by one.
  std::vector<double> limite;
  limite.reserve(n);
  for (int64_t x = da; x <= a;) {
    const int64_t cella = x / 50;
    const int64_t ultimo = x >= 0 ? std::min<int64_t>(a, cella * 50 + 49) : x;
    double l = 0.0;
    if (cella >= 0 && static_cast<std::size_t>(cella) < d.limiti.size()) {
      l = kmh(std::max(0, d.limiti[static_cast<std::size_t>(cella)]));
    }
    limite.insert(limite.end(), static_cast<std::size_t>(ultimo - x + 1), l);
    x = ultimo + 1;
  }
  // Slowdowns may overlap, however many: one sweep over the points where one
  // begins or ends, with the speeds in force between them, so the cost does
  // not grow with their lengths.
  const double coda = lunghezza_treno(d, p);
  std::vector<std::pair<int64_t, int32_t>> entrate, uscite;  // metre, speed
  for (const rallentamento_marcia& r : d.rallentamenti) {
    const int64_t inizio = std::max<int64_t>(r.inizio, da);
    const double fine = std::min<double>(std::ceil(r.fine + coda), a);
    if (inizio > a || fine < inizio) continue;
    entrate.emplace_back(inizio, std::max(0, r.velocita));
    uscite.emplace_back(static_cast<int64_t>(fine) + 1, std::max(0, r.velocita));
  }
  std::sort(entrate.begin(), entrate.end());
  std::sort(uscite.begin(), uscite.end());
  std::multiset<int32_t> in_vigore;
  std::size_t e = 0, u = 0;
  for (int64_t x = da; x <= a;) {
    // An end is one metre past its start, so each end meets its own start
    // already in force.
    for (; u < uscite.size() && uscite[u].first <= x; ++u) in_vigore.erase(in_vigore.find(uscite[u].second));
    for (; e < entrate.size() && entrate[e].first <= x; ++e) in_vigore.insert(entrate[e].second);
    int64_t prossimo = int64_t{a} + 1;
    if (u < uscite.size()) prossimo = std::min(prossimo, uscite[u].first);
    if (e < entrate.size()) prossimo = std::min(prossimo, entrate[e].first);
    if (!in_vigore.empty()) {
      const double l = kmh(*in_vigore.begin());
      for (int64_t y = x; y < prossimo; ++y) {
        double& v = limite[static_cast<std::size_t>(y - da)];
        v = std::min(v, l);
      }
    }
    x = prossimo;
  }
  return limite;
}

// v[i] = min(v[i], sqrt(v[i-1]² + dv)) from the first to the last. The root
// is taken only where the speed rises: with dv > 0, sqrt(fl(w·w) + dv) ≥
// sqrt(fl(w·w)) = w in IEEE double, so where v[i-1] ≥ v[i] the minimum is
// v[i] whatever the root, and skipping it leaves every bit as it was. Most
// metres run at their limit, and the roots were most of a dense compile.
template <typename It>
void passa_al_piu(It inizio, It fine, double dv) {
  if (inizio == fine) return;
  for (It prima = inizio++; inizio != fine; prima = inizio++) {
    if (*prima >= *inizio && dv > 0.0) continue;
    *inizio = std::min(*inizio, std::sqrt(*prima * *prima + dv));
  }
}

// The limits `v` made the fastest speeds: a standing train at both ends,
// then the least of the limit, the acceleration from behind and the braking
// towards what lies ahead, metre by metre.
void sotto_i_limiti(std::vector<double>& v, const dati_marcia& d, const parametri_marcia& p) {
  v.front() = 0.0;
  v.back() = 0.0;
  passa_al_piu(v.begin(), v.end(), 2.0 * p.accelerazione);
  passa_al_piu(v.rbegin(), v.rend(), 2.0 * frenatura(d, p));
}

}  // namespace

// Within a metre the speed changes at a constant rate, so the metre takes
// 2 / (v0 + v1) seconds exactly; the seconds and the metres that cannot be
// run are summed from `da` in order, across the stops, so each stretch adds
// to what the one before it left.
void percorri_corsa(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                    const std::function<void(const metro_corsa&)>& al_metro, const parametri_marcia& p) {
  if (a < da) return;
  std::vector<int32_t> punti{da};
  for (int32_t f : fermate) {
    if (f > da && f < a) punti.push_back(f);
  }
  std::sort(punti.begin(), punti.end());
  punti.erase(std::unique(punti.begin(), punti.end()), punti.end());
  punti.push_back(a);
  metro_corsa m;
  double prima = 0.0;  // the speed of the metre before
  for (std::size_t k = 0; k + 1 < punti.size(); ++k) {
    const int32_t x = punti[k], y = punti[k + 1];
    const auto n = static_cast<std::size_t>(int64_t{y} - x) + 1;
    const std::vector<double> limite = limiti_in_vigore(d, x, y, n, p);
    std::vector<double> v = limite;
    sotto_i_limiti(v, d, p);
    // A stretch's first metre is the stop that ended the one before, so
    // after the first stretch every metre has one before it.
    for (std::size_t i = k == 0 ? 0 : 1; i < n; ++i) {
      if (i > 0) {
        const double somma = prima + v[i];
        m.tempo = m.tempo + (somma > 0.0 ? 2.0 / somma : 0.0);
        m.fermi = m.fermi + (somma > 0.0 ? 0 : 1);
      }
      m.indice = static_cast<std::size_t>(int64_t{x} - da) + i;
      m.limite = limite[i];
      m.velocita = v[i];
      prima = v[i];
      al_metro(m);
    }
  }
}

corsa_minima corsa_piu_breve(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                             const parametri_marcia& p) {
  corsa_minima c;
  c.da = da;
  percorri_corsa(
      d, da, a, fermate,
      [&c](const metro_corsa& m) {
        c.limite.push_back(m.limite);
        c.velocita.push_back(m.velocita);
        c.tempo.push_back(m.tempo);
        c.fermi.push_back(m.fermi);
      },
      p);
  return c;
}

corsa_minima tempi_piu_brevi(const dati_marcia& d, int32_t da, int32_t a, const std::vector<int32_t>& fermate,
                             const std::vector<int32_t>& metri, const parametri_marcia& p) {
  corsa_minima c;
  c.da = da;
  if (a < da) return c;
  const auto n = static_cast<std::size_t>(int64_t{a} - da) + 1;
  // Each metre asked for, clamped into the run, by its index.
  std::vector<std::pair<std::size_t, std::size_t>> chiesti;  // index in the run, index in `metri`
  for (std::size_t k = 0; k < metri.size(); ++k) {
    chiesti.emplace_back(static_cast<std::size_t>(std::clamp<int64_t>(int64_t{metri[k]} - da, 0,
                                                                      static_cast<int64_t>(n) - 1)),
                         k);
  }
  std::sort(chiesti.begin(), chiesti.end());
  c.metri = metri;
  c.tempo.assign(metri.size(), 0.0);
  c.fermi.assign(metri.size(), 0);
  std::size_t prossimo = 0;
  percorri_corsa(
      d, da, a, fermate,
      [&](const metro_corsa& m) {
        for (; prossimo < chiesti.size() && chiesti[prossimo].first == m.indice; ++prossimo) {
          c.tempo[chiesti[prossimo].second] = m.tempo;
          c.fermi[chiesti[prossimo].second] = m.fermi;
        }
      },
      p);
  return c;
}

dati_marcia dati_marcia_del_modello(const modello& m) {
  dati_marcia d;
  d.limiti.reserve(m.celle.size());
  for (const cella& c : m.celle) d.limiti.push_back(c.velocita_max * 5);
  d.vetture = m.voci[84].posizione;
  d.percentuale_frenata = m.voci[84].inizio;
  // A slowdown's end cell is the one of type 2 that its record wrote.
  std::map<std::pair<int32_t, int32_t>, std::size_t> fini;
  for (std::size_t i = 0; i < m.celle.size() && i < m.origini.size(); ++i) {
    if (m.celle[i].tipo == cella_fine_rallentamento && m.origini[i].file == 2) {
      fini.emplace(std::pair{m.origini[i].riga, m.origini[i].posizione}, i);
    }
  }
  for (const provenienza& p : m.provenienze) {
    if (p.genere != genere_provenienza::rallentamento || p.cella < 0 ||
        static_cast<std::size_t>(p.cella) >= m.celle.size()) {
      continue;
    }
    rallentamento_marcia r;
    r.inizio = p.metro;
    r.fine = p.metro;
    r.velocita = m.celle[static_cast<std::size_t>(p.cella)].dato1;
    // The end cell is round((x + l) / 50 + 1): its metre less one cell.
    if (auto f = fini.find({p.riga, p.metro}); f != fini.end()) {
      r.fine = std::max(r.inizio, static_cast<int32_t>((f->second - 1) * 50));
    }
    d.rallentamenti.push_back(r);
  }
  return d;
}

}  // namespace scenario
