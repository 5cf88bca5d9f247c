// The approach marks: the stations' and the signals' marks, the signal
// values that only the marks show, and the order of their writers.
#include "decompiler/ricostruzione.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <span>
#include <tuple>

namespace scenario::decompilazione {
namespace {

// The plain forms: sx and dx single digits, rapp a whole tenth.
std::optional<parti_segnale> parti_semplici(int64_t dato4, int base, bool sx_due) {
  static constexpr int64_t kDue[] = {2};
  static constexpr int64_t kUsuali[] = {1, 2, 0, 3, 4, 5, 6, 7, 8};
  const std::span<const int64_t> sx_possibili = sx_due ? std::span<const int64_t>(kDue) : std::span<const int64_t>(kUsuali);
  for (int64_t dx = 0; dx <= 9; ++dx) {
    for (int64_t sx : sx_possibili) {
      if ((dato4 - 3 * sx - dx) % 10 != 0) continue;
      if (basso8(30 * sx + 10 * dx) != base) continue;
      return parti_segnale{sx, dx, (dato4 - 3 * sx - dx) / 10};
    }
  }
  return std::nullopt;
}

std::optional<parti_segnale> parti_qualsiasi(int64_t dato4, int base, bool sx_due) {
  // Any form: the mark base is 10·dato4 - 100·rapp whatever sx, so rapp
  // solves 100·rapp = 10·dato4 - base (mod 256), and dx takes the rest.
  const int64_t t = ((10 * dato4 - base) % 256 + 256) % 256;
  if (t % 4 != 0) return std::nullopt;
  const int64_t rapp = (41 * (t / 4)) % 64;  // 41 is the inverse of 25 mod 64
  const int64_t sx = sx_due ? 2 : 1;
  return parti_segnale{sx, dato4 - 10 * rapp - 3 * sx, rapp};
}

// The values whose mark base is `base`, in a plain form when there is one.
std::optional<parti_segnale> parti_con_base(int64_t dato4, int base, bool sx_due) {
  if (auto p = parti_semplici(dato4, base, sx_due)) return p;
  return parti_qualsiasi(dato4, base, sx_due);
}

parti_segnale parti_senza_base(int64_t dato4, bool sx_due) {
  int64_t sx = sx_due ? 2 : 1;
  if (!sx_due && (dato4 - 3) % 10 != 0 && (dato4 - 6) % 10 == 0) sx = 2;
  const int64_t rapp = div_basso(dato4 - 3 * sx, 10);
  return parti_segnale{sx, dato4 - 3 * sx - 10 * rapp, rapp};
}

// The mark base sx·30 + dx·10 that the approach marks on the cells that
// `conta_cella` lets count show, the most frequent first, the nearest mark
// breaking ties; among them a plain form for any base beats an odd form
// for the likeliest: marks written over by a neighbour can outvote the
// signal's own, but they seldom give a base that splits dato4 into digits.
template <class conta>
std::optional<parti_segnale> parti_dai_segni(const std::vector<cella>& celle, const segnale_r& g, bool sx_due,
                                             conta conta_cella) {
  // (-count, nearest k, base) of each base shown, at most one a mark.
  std::array<std::tuple<int, int, int>, 4> ordine;
  std::size_t basi = 0;
  for (int k = 1; k <= 4; ++k) {
    const int64_t m = g.w - 2 * k;
    if (m < 0) break;
    if (!conta_cella(k, m)) continue;
    const int base = basso8(int64_t{celle[static_cast<std::size_t>(m)].richiamo} - k);
    std::size_t i = 0;
    while (i < basi && std::get<2>(ordine[i]) != base) ++i;
    if (i == basi) ordine[basi++] = {0, k, base};
    --std::get<0>(ordine[i]);
  }
  for (std::size_t i = 1; i < basi; ++i) {
    for (std::size_t j = i; j > 0 && ordine[j] < ordine[j - 1]; --j) std::swap(ordine[j], ordine[j - 1]);
  }
  std::optional<parti_segnale> p;
  for (auto parti : {parti_semplici, parti_qualsiasi}) {
    for (std::size_t i = 0; i < basi; ++i) {
      if ((p = parti(g.c.dato4, std::get<2>(ordine[i]), sx_due))) return p;
    }
  }
  return p;
}

struct segno_altrui {
  int64_t cella;
  std::size_t chi;  // the writer: a signal's index, segnali.size() for a station
  uint8_t val;
};

// The marks of the stations and of `segnali` with their values as found,
// sorted by cell.
std::vector<segno_altrui> segni_altrui(const std::vector<stazione_r>& stazioni, const std::vector<segnale_r>& segnali) {
  std::vector<segno_altrui> r;
  r.reserve(4 * (stazioni.size() + segnali.size()));
  for (const stazione_r& s : stazioni) {
    for (const auto& [cc, val] : s.segni) r.push_back({cc, segnali.size(), val});
  }
  for (std::size_t i = 0; i < segnali.size(); ++i) {
    for (int k = 1; k <= 4 && segnali[i].w - 2 * k >= 0; ++k) {
      r.push_back({segnali[i].w - 2 * k, i, basso8(segnali[i].p.sx * 30 + segnali[i].p.dx * 10 + k)});
    }
  }
  std::sort(r.begin(), r.end(), [](const segno_altrui& a, const segno_altrui& b) { return a.cella < b.cella; });
  return r;
}

// The base of each signal not `dai_propri` found again from the cells
// whose mark no other writer in `altrui` makes, where those show one.
void basi_senza_segni_altrui(const std::vector<cella>& celle, const std::vector<segno_altrui>& altrui,
                             const std::vector<bool>& dai_propri, std::vector<segnale_r>& segnali) {
  for (std::size_t i = 0; i < segnali.size(); ++i) {
    if (dai_propri[i]) continue;
    segnale_r& g = segnali[i];
    auto non_altrui = [&](int, int64_t m) {
      auto it = std::lower_bound(altrui.begin(), altrui.end(), m,
                                 [](const segno_altrui& a, int64_t cella) { return a.cella < cella; });
      for (; it != altrui.end() && it->cella == m; ++it) {
        if (it->chi != i && it->val == celle[static_cast<std::size_t>(m)].richiamo) return false;
      }
      return true;
    };
    if (const std::optional<parti_segnale> p = parti_dai_segni(celle, g, g.c.tempo_segnale != 0, non_altrui)) g.p = *p;
  }
}

using segni = std::span<const std::pair<int64_t, uint8_t>>;

// A signal's approach marks, (cell, value), at most four.
struct segni_di_segnale {
  std::array<std::pair<int64_t, uint8_t>, 4> s;
  std::size_t n = 0;
  operator segni() const { return segni(s.data(), n); }
};

// Each signal's approach marks, from the values found.
std::vector<segni_di_segnale> segni_dei_segnali(const std::vector<segnale_r>& segn) {
  std::vector<segni_di_segnale> segni_segnale(segn.size());
  for (std::size_t i = 0; i < segn.size(); ++i) {
    const segnale_r& g = segn[i];
    for (int k = 1; k <= 4 && g.w - 2 * k >= 0; ++k) {
      segni_segnale[i].s[segni_segnale[i].n++] = {g.w - 2 * k, basso8(g.p.sx * 30 + g.p.dx * 10 + k)};
    }
  }
  return segni_segnale;
}

// The cells whose mark a writer later than those left covers, as the
// writers' order is found from the last one backwards.
class copertura {
 public:
  // A cell that no writer's mark can explain binds no order: it starts covered.
  copertura(const std::vector<cella>& celle, const std::vector<stazione_r>& stazioni,
            const std::vector<segni_di_segnale>& segni_segnale)
      : celle_(celle), coperta_(celle.size(), true) {
    for (const auto& s : stazioni) segna_possibile(s.segni);
    for (const auto& s : segni_segnale) segna_possibile(s);
  }

  // Whether marks `s` are what the track holds wherever they are not covered.
  bool puo_essere_ultimo(segni s) const {
    for (const auto& [cc, val] : s) {
      if (!coperta_[static_cast<std::size_t>(cc)] && c(cc).richiamo != val) return false;
    }
    return true;
  }

  void copri(segni s) {
    for (const auto& [cc, val] : s) coperta_[static_cast<std::size_t>(cc)] = true;
  }

 private:
  void segna_possibile(segni s) {
    for (const auto& [cc, val] : s) {
      if (c(cc).richiamo == val) coperta_[static_cast<std::size_t>(cc)] = false;
    }
  }
  const cella& c(int64_t i) const { return celle_[static_cast<std::size_t>(i)]; }

  const std::vector<cella>& celle_;
  std::vector<bool> coperta_;
};

}  // namespace

const std::vector<stazione_r>& ricostruzione::stazioni_con_segni() {
  if (stazioni_) return *stazioni_;
  std::vector<stazione_r>& r = stazioni_.emplace();
  for (int i = 1; i <= ultima_stazione_; ++i) {
    stazione_r s;
    s.i = i;
    const voce& x = v(i);
    if (x.tipo < 25 && x.tipo != 5 && x.tipo != 6) {
      const double q0 = x.fine / 50.0 - 1;
      for (int k = 1; k <= 4; ++k) {
        const double q = q0 - k;
        const int64_t cq = tondo(q);
        if (q > 1 && cq <= u_) s.segni.emplace_back(cq, static_cast<uint8_t>(80 + k));
      }
    }
    r.push_back(std::move(s));
  }
  return r;
}

std::vector<segnale_r> ricostruzione::segnali() {
  // The search for the marks' order tries one signal's values, or one
  // covered signal, at a time: the rest is found again only when the
  // covered ones change.
  if (!segnali_trovati_ || segnali_trovati_->first != segnali_sotto_stazione_) {
    segnali_trovati_.emplace(segnali_sotto_stazione_, segnali_dai_segni());
  }
  std::vector<segnale_r> r = segnali_trovati_->second;
  for (segnale_r& g : r) {
    if (auto it = parti_scelte_.find(g.w); it != parti_scelte_.end()) g.p = it->second;
    // The time: what the cell holds; 1 to 100 would be raised to 101, so
    // those values come from 257 to 356, whose low byte they are.
    const int t = g.c.tempo_segnale;
    g.tempo = g.p.sx == 2 ? (t >= 1 && t <= 100 ? t + 256 : t) : 0;
  }
  return r;
}

bool ricostruzione::e_segnale(int64_t w) const {
  return c(w).tipo == cella_segnale || segnali_sotto_stazione_.count(w) != 0;
}

std::vector<int> ricostruzione::scrittori_dei_segni(const std::vector<stazione_r>& stazioni) const {
  std::vector<int> scrittori(static_cast<std::size_t>(u_ + 1), 0);
  for (const stazione_r& s : stazioni) {
    for (const auto& [cc, val] : s.segni) ++scrittori[static_cast<std::size_t>(cc)];
  }
  for (int64_t w = 1; w <= u_; ++w) {
    if (!e_segnale(w)) continue;
    for (int k = 1; k <= 4 && w - 2 * k >= 0; ++k) ++scrittori[static_cast<std::size_t>(w - 2 * k)];
  }
  return scrittori;
}

ricostruzione::segnali_letti ricostruzione::segnali_dalle_basi(const std::vector<int>& scrittori) const {
  segnali_letti r;
  {
    std::size_t quanti = 0;
    for (int64_t w = 1; w <= u_; ++w) quanti += e_segnale(w);
    r.segnali.reserve(quanti);
    r.dai_propri.reserve(quanti);
  }
  for (int64_t w = 1; w <= u_; ++w) {
    if (!e_segnale(w)) continue;
    segnale_r g;
    g.w = w;
    g.c = c(w);
    if (g.c.tipo == cella_stazione) {
      // The marker took its first value.
      g.stazione = g.c.dato1;
      g.c.dato1 = 0;
    }
    const bool sx_due = g.c.tempo_segnale != 0;
    // First the cells that only this signal reaches, which are its own,
    // then all of its cells.
    std::optional<parti_segnale> p =
        parti_dai_segni(c_, g, sx_due, [&](int, int64_t m) { return scrittori[static_cast<std::size_t>(m)] == 1; });
    r.dai_propri.push_back(p.has_value());
    if (!p) p = parti_dai_segni(c_, g, sx_due, [](int, int64_t) { return true; });
    g.p = p ? *p : parti_senza_base(g.c.dato4, sx_due);
    r.segnali.push_back(g);
  }
  return r;
}

std::vector<segnale_r> ricostruzione::segnali_dai_segni() {
  // How many writers of approach marks reach each cell: a cell that only
  // one signal reaches shows that signal's marks for sure.
  const std::vector<stazione_r>& stazioni = stazioni_con_segni();
  segnali_letti letti = segnali_dalle_basi(scrittori_dei_segni(stazioni));
  // Then, for a signal whose base no cell of its own showed, once more
  // without the cells whose mark another writer, as found so far, makes:
  // a neighbour's marks over two of its cells must not outvote its own two.
  const std::vector<segno_altrui> altrui = segni_altrui(stazioni, letti.segnali);
  basi_senza_segni_altrui(c_, altrui, letti.dai_propri, letti.segnali);
  return std::move(letti.segnali);
}

void ricostruzione::affina_basi() {
  std::vector<uint8_t> resi = segni_resi();
  int64_t errori = segni_sbagliati(resi);
  // Each trial finds the writers' order again; a file that no compile made
  // may miss marks everywhere, so the trials are bounded.
  int prove = 64;
  bool migliorato = errori > 0;
  while (migliorato && errori > 0 && prove > 0) {
    migliorato = false;
    for (const segnale_r& g : segnali()) {
      bool tocca = false;
      for (int k = 1; k <= 4 && g.w - 2 * k >= 0; ++k) {
        const auto m = static_cast<std::size_t>(g.w - 2 * k);
        tocca = tocca || resi[m] != c(g.w - 2 * k).richiamo;
      }
      if (!tocca) continue;
      const bool sx_due = g.c.tempo_segnale != 0;
      // The base each of its cells shows, and none: its marks may all be
      // other writers'.
      std::vector<parti_segnale> candidati;
      for (int k = 1; k <= 4 && g.w - 2 * k >= 0; ++k) {
        const int base = basso8(int64_t{c(g.w - 2 * k).richiamo} - k);
        if (auto p = parti_con_base(g.c.dato4, base, sx_due)) candidati.push_back(*p);
      }
      candidati.push_back(parti_senza_base(g.c.dato4, sx_due));
      for (const parti_segnale& p : candidati) {
        if (p.base() == g.p.base() || prove <= 0) continue;
        --prove;
        std::map<int64_t, parti_segnale> prima = parti_scelte_;
        parti_scelte_[g.w] = p;
        std::vector<uint8_t> nuovi = segni_resi();
        if (const int64_t e = segni_sbagliati(nuovi); e < errori) {
          errori = e;
          resi = std::move(nuovi);
          migliorato = true;
          break;
        }
        parti_scelte_ = std::move(prima);
      }
      // The signals' values changed: they are found again.
      if (migliorato) break;
    }
  }
}

void ricostruzione::correggi_a_catena() {
  std::vector<uint8_t> resi = segni_resi();
  int64_t errori = segni_sbagliati(resi);
  if (errori == 0) return;
  // Each trial finds the writers' order again: bounded, as in affina_basi.
  int prove = 96;
  struct stato {
    std::map<int64_t, parti_segnale> parti;
    std::set<int64_t> coperti;
  };
  // The changes that may make mark `val` on cell m: a signal in sight or
  // under a marker 2k cells on takes the base val - k, a marker there
  // that covers no signal gets one with that base, one that covers a
  // signal without a time of its own loses it.
  auto mosse = [&](int64_t m) {
    std::vector<std::function<void()>> r;
    const uint8_t val = c(m).richiamo;
    for (int k = 1; k <= 4 && m + 2 * k <= u_; ++k) {
      const int64_t w = m + 2 * k;
      const int base = basso8(int64_t{val} - k);
      const bool sx_due = c(w).tempo_segnale != 0;
      const bool coperto = segnali_sotto_stazione_.count(w) != 0;
      if (c(w).tipo == cella_segnale || coperto) {
        const auto it = parti_scelte_.find(w);
        const bool gia = it != parti_scelte_.end() && it->second.base() == base;
        if (auto p = parti_con_base(c(w).dato4, base, sx_due); p && !gia) {
          r.push_back([this, w, q = *p] { parti_scelte_[w] = q; });
        }
        if (coperto && !sx_due) r.push_back([this, w] { segnali_sotto_stazione_.erase(w); });
      } else if (c(w).tipo == cella_stazione && w >= 2) {
        if (auto p = parti_con_base(c(w).dato4, base, sx_due)) {
          r.push_back([this, w, q = *p] {
            segnali_sotto_stazione_.insert(w);
            parti_scelte_[w] = q;
          });
        }
      }
    }
    return r;
  };
  // From the cells missed in `ora`, those that `prima` got right first: a
  // change that mends one cell and spoils another leads the chain there.
  std::function<bool(int, const std::vector<uint8_t>&, const std::vector<uint8_t>&)> cerca =
      [&](int passi, const std::vector<uint8_t>& prima, const std::vector<uint8_t>& ora) {
        std::vector<int64_t> sbagliate, gia_sbagliate;
        for (int64_t m = 0; m <= u_; ++m) {
          const auto i = static_cast<std::size_t>(m);
          if (ora[i] == c(m).richiamo) continue;
          (prima[i] == c(m).richiamo ? sbagliate : gia_sbagliate).push_back(m);
        }
        sbagliate.insert(sbagliate.end(), gia_sbagliate.begin(), gia_sbagliate.end());
        if (sbagliate.size() > 2) sbagliate.resize(2);
        for (int64_t m : sbagliate) {
          for (const auto& mossa : mosse(m)) {
            if (prove <= 0) return false;
            --prove;
            const stato s{parti_scelte_, segnali_sotto_stazione_};
            mossa();
            std::vector<uint8_t> nuovi = segni_resi();
            const int64_t e = segni_sbagliati(nuovi);
            // The change must make the mark it was for, and leave no more
            // cells for the steps left than they can mend.
            if (nuovi[static_cast<std::size_t>(m)] == c(m).richiamo) {
              if (e < errori) {
                errori = e;
                resi = std::move(nuovi);
                return true;
              }
              if (passi > 1 && e <= errori + passi && cerca(passi - 1, ora, nuovi)) return true;
            }
            parti_scelte_ = s.parti;
            segnali_sotto_stazione_ = s.coperti;
          }
        }
        return false;
      };
  while (errori > 0 && prove > 0 && cerca(3, resi, resi)) {
  }
}

std::vector<int> ricostruzione::ordine_dei_segni(const std::vector<stazione_r>& stazioni,
                                                 const std::vector<segnale_r>& segn) {
  // Stations and signals both write approach marks, the later over the
  // earlier: their order is found from the last one backwards, each time
  // taking as the last of those left a writer whose marks are what the
  // track holds wherever no later writer covers them (signals before
  // stations, and the stations in their own order).
  const std::vector<segni_di_segnale> segni_segnale = segni_dei_segnali(segn);
  copertura coperta(c_, stazioni, segni_segnale);
  // Negative: station -(i); non-negative: signal index.
  std::vector<int> al_contrario;
  al_contrario.reserve(stazioni.size() + segn.size());
  std::vector<bool> preso(segn.size(), false);
  int stazioni_rimaste = static_cast<int>(stazioni.size());
  std::size_t segnali_rimasti = segn.size();
  std::size_t alto = segn.size();  // every signal from here up is taken
  while (stazioni_rimaste > 0 || segnali_rimasti > 0) {
    int scelto = 0;
    bool trovato = false;
    while (alto > 0 && preso[alto - 1]) --alto;
    for (std::size_t k = alto; k-- > 0;) {
      // A signal under a station's marker came before that station.
      const bool dopo = segn[k].stazione == 0 || segn[k].stazione > stazioni_rimaste;
      if (!preso[k] && dopo && coperta.puo_essere_ultimo(segni_segnale[k])) {
        scelto = static_cast<int>(k);
        trovato = true;
        break;
      }
    }
    if (!trovato && stazioni_rimaste > 0 &&
        coperta.puo_essere_ultimo(stazioni[static_cast<std::size_t>(stazioni_rimaste - 1)].segni)) {
      scelto = -stazioni_rimaste;
      trovato = true;
    }
    if (!trovato) {
      // No order makes these marks: the rest in the plain order.
      note.push_back("nessun ordine di stazioni e segnali rende i segni di richiamo di tutte le celle");
      for (std::size_t k = segn.size(); k-- > 0;) {
        if (!preso[k]) al_contrario.push_back(static_cast<int>(k));
      }
      for (int i = stazioni_rimaste; i >= 1; --i) al_contrario.push_back(-i);
      break;
    }
    if (scelto >= 0) {
      preso[static_cast<std::size_t>(scelto)] = true;
      --segnali_rimasti;
      coperta.copri(segni_segnale[static_cast<std::size_t>(scelto)]);
    } else {
      coperta.copri(stazioni[static_cast<std::size_t>(stazioni_rimaste - 1)].segni);
      --stazioni_rimaste;
    }
    al_contrario.push_back(scelto);
  }
  std::reverse(al_contrario.begin(), al_contrario.end());
  return al_contrario;
}

}  // namespace scenario::decompilazione
