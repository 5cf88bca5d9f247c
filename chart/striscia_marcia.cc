// The chart's strip of the least running time: the limit along the way,
// the fastest run under it, and the timetable's margin of each section
// (docs/marcia.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chart/grafico_pagina.h"
#include "chart/svg.h"
#include "compiler/orario_treno.h"

namespace scenario::grafico_interno {
namespace {

using svg::num;

// "+3:23", "-1:31": minutes and seconds, to the second.
std::string margine_scritto(double secondi) {
  const auto s = static_cast<int64_t>(std::nearbyint(std::abs(secondi)));
  const int64_t r = s % 60;
  return std::string(secondi < 0 && s > 0 ? "-" : "+") + std::to_string(s / 60) + ":" + (r < 10 ? "0" : "") +
         std::to_string(r);
}

// The stations as the compile placed them, or, for the binary files, the
// entries that the chart takes for stations.
modello modello_per_marcia(const dati_grafico& d, const std::vector<int>& stazioni) {
  modello m;
  m.voci = d.voci;
  m.celle = d.celle;
  m.provenienze = d.provenienze;
  m.origini = d.origini;
  const bool con_stazioni = std::any_of(m.provenienze.begin(), m.provenienze.end(), [](const provenienza& q) {
    return q.genere == genere_provenienza::stazione;
  });
  if (!con_stazioni) {
    for (int i : stazioni) {
      provenienza q;
      q.genere = genere_provenienza::stazione;
      q.voce = i;
      q.metro = d.voci[static_cast<std::size_t>(i)].posizione;
      m.provenienze.push_back(q);
    }
  }
  return m;
}

// What the strip shows of the run from the first station to the last,
// gathered in one walk of it: the run itself has a few numbers a metre, and
// is not held. Asked for before the walk: ranges of metres (by index from
// `da`, each starting and ending no earlier than the one before), for the
// least limit and speed of each, and single metres.
struct vista_corsa {
  int32_t da = 0;
  std::size_t n = 0;  // metres in the run; none without two stations
  double limite_max = 0.0;
  std::vector<std::pair<double, double>> minimi;  // m/s, by range: the least limit and the least speed
  std::map<std::size_t, metro_corsa> metri;

  // The index of metre x, within the run.
  std::size_t indice(double x) const { return static_cast<std::size_t>(std::clamp(x - da, 0.0, n - 1.0)); }
  std::size_t indice(int32_t x) const {
    return static_cast<std::size_t>(std::clamp<int64_t>(int64_t{x} - da, 0, static_cast<int64_t>(n) - 1));
  }
  const metro_corsa& al_metro(std::size_t i) const { return metri.at(i); }
  // Seconds from metre x to metre y, both asked for; +inf when a limit of 0
  // lies between them.
  double tempo_tra(int32_t x, int32_t y) const {
    const metro_corsa &i = al_metro(indice(x)), &j = al_metro(indice(y));
    if (j.fermi != i.fermi) return std::numeric_limits<double>::infinity();
    return j.tempo - i.tempo;
  }
};

vista_corsa prima_della_corsa(const analisi_orario& o) {
  vista_corsa v;
  if (o.stazioni.size() < 2) return v;
  v.da = o.stazioni.front().posizione;
  v.n = static_cast<std::size_t>(int64_t{o.stazioni.back().posizione} - v.da) + 1;
  return v;
}

// The walk: `v` as prima_della_corsa gave it, with the ranges and the
// metres (indices) it asks for.
void raccogli(vista_corsa& v, const analisi_orario& o, const std::vector<std::pair<std::size_t, std::size_t>>& intervalli,
              std::vector<std::size_t> indici) {
  if (v.n == 0) return;
  for (const stazione_orario& s : o.stazioni) indici.push_back(v.indice(s.posizione));
  indici.push_back(0);
  std::sort(indici.begin(), indici.end());
  constexpr double kNessuno = std::numeric_limits<double>::infinity();
  v.minimi.assign(intervalli.size(), {kNessuno, kNessuno});
  std::size_t primo = 0, oltre = 0, chiesto = 0;
  percorri_corsa(
      o.dati, v.da, o.stazioni.back().posizione, o.fermate,
      [&](const metro_corsa& m) {
        v.limite_max = std::max(v.limite_max, m.limite);
        while (oltre < intervalli.size() && intervalli[oltre].first <= m.indice) ++oltre;
        for (std::size_t k = primo; k < oltre; ++k) {
          v.minimi[k].first = std::min(v.minimi[k].first, m.limite);
          v.minimi[k].second = std::min(v.minimi[k].second, m.velocita);
        }
        while (primo < oltre && intervalli[primo].second <= m.indice) ++primo;
        for (; chiesto < indici.size() && indici[chiesto] == m.indice; ++chiesto) v.metri.emplace(m.indice, m);
      },
      o.parametri);
}

// The earliest time at metre x, counted from the last timed station at or
// before it; nothing before any or where the train cannot run.
std::optional<double> ora_al_metro(const analisi_orario& o, const vista_corsa& v, int32_t x) {
  const stazione_orario* s = nullptr;
  for (const stazione_orario& t : o.stazioni) {
    if (t.posizione <= x && t.orario != 0) s = &t;
  }
  if (!s) return std::nullopt;
  const double t = v.tempo_tra(s->posizione, x);
  if (!std::isfinite(t)) return std::nullopt;
  return s->orario + t;
}

std::string decimo(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

std::string testo_sezione(const analisi_orario& o, const sezione_orario& s) {
  const stazione_orario& x = o.stazioni[s.da];
  const stazione_orario& y = o.stazioni[s.a];
  return utf8(x.nome) + " " + ora(x.orario) + " – " + utf8(y.nome) + " " + ora(y.orario) + ": tempo minimo " +
         margine_scritto(s.minimo).substr(1) + ", margine " + margine_scritto(s.margine);
}

// How the strip plots speeds: from `basso` up across `area`, to vmax km/h.
struct scala_marcia {
  double vmax, basso, area;
  double Y(double ms) const { return basso - std::min(ms * 3.6, vmax) / vmax * area; }
};

// The scale of the strip at `alto`, `h` high: the greatest limit rounded up
// to 20 km/h, 20 at least.
scala_marcia scala_della_marcia(const vista_corsa& v, double alto, double h) {
  double vmax = std::max(20.0, v.limite_max * 3.6);
  vmax = std::ceil(vmax / 20) * 20;
  const double basso = alto + h - 4, area = h - 34;
  return {vmax, basso, area};
}

void griglia_marcia(pagina& p, const scala_marcia& s) {
  for (double v : {0.0, s.vmax / 2, s.vmax}) {
    const double y = s.basso - v / s.vmax * s.area;
    p.s += "<line class=\"griglia\" x1=\"" + num(p.x0) + "\" y1=\"" + num(y) + "\" x2=\"" + num(p.x0 + p.larghezza) +
           "\" y2=\"" + num(y) + "\"/>\n";
    p.s += "<text class=\"scala\" x=\"" + num(p.x0 - 4) + "\" y=\"" + num(y + 3) + "\">" + num(v) + "</text>\n";
  }
}

// The metres of the run that the strip shows, and how many a pixel covers.
struct tratto_visto {
  double da, a, metri_pixel;
};

// The limit's and the fastest run's lines, one point a pixel: the least of
// the metres it covers, so that a short stop or a short limit is not lost
// between two points. The pixels' metres and ranges, before the walk.
struct linee_chieste {
  std::vector<double> x;
  std::vector<std::pair<std::size_t, std::size_t>> intervalli;
};

linee_chieste chiedi_linee(const vista_corsa& v, const tratto_visto& t) {
  linee_chieste l;
  for (double x = t.da; x <= t.a; x += t.metri_pixel) {
    const std::size_t i = v.indice(x), j = std::max(i, v.indice(std::min(t.a, x + t.metri_pixel) - 1));
    l.x.push_back(x);
    l.intervalli.emplace_back(i, j);
  }
  return l;
}

void linee_marcia(pagina& p, const vista_corsa& v, const linee_chieste& l, const scala_marcia& scala) {
  std::string limite, marcia;
  for (std::size_t k = 0; k < l.x.size(); ++k) {
    const auto [vl, vm] = v.minimi[k];
    limite += (limite.empty() ? "M" : "L") + num(p.X(l.x[k])) + " " + num(scala.Y(vl));
    marcia += (marcia.empty() ? "M" : "L") + num(p.X(l.x[k])) + " " + num(scala.Y(vm));
  }
  p.s += "<path class=\"limite-marcia\" d=\"" + limite + "\"/>\n<path class=\"marcia\" d=\"" + marcia + "\"/>\n";
}

// Hover: the fastest run's speed and time every few pixels, the time
// counted from the last timed station passed. The metres asked for before
// the walk come from the same steps.
template <typename F>
void passi_punti(const tratto_visto& t, F al_passo) {
  const double passo = t.metri_pixel * 6;
  for (double x = t.da; x < t.a; x += passo) al_passo(x, passo);
}

std::vector<std::size_t> chiedi_punti(const vista_corsa& v, const tratto_visto& t) {
  std::vector<std::size_t> indici;
  passi_punti(t, [&](double x, double) {
    indici.push_back(v.indice(x));
    indici.push_back(v.indice(static_cast<int32_t>(static_cast<int64_t>(x))));
  });
  return indici;
}

void punti_marcia(pagina& p, const analisi_orario& o, const vista_corsa& v, const tratto_visto& t, double alto,
                  double h) {
  std::string punti;
  passi_punti(t, [&](double x, double passo) {
    const int64_t metro = static_cast<int64_t>(x);
    const auto qui = static_cast<int32_t>(metro);
    const stazione_orario* s = nullptr;
    for (const stazione_orario& st : o.stazioni) {
      if (st.posizione <= metro && st.orario != 0) s = &st;
    }
    const std::optional<double> alle = ora_al_metro(o, v, qui);
    std::string quando;
    if (alle) {
      quando = "alle " + ora(static_cast<int32_t>(std::ceil(*alle))) + " al più presto (da " + utf8(s->nome) + ")";
    } else if (!s && std::isfinite(v.tempo_tra(v.da, qui))) {
      quando = margine_scritto(v.tempo_tra(v.da, qui)).substr(1) + " dalla partenza";
    } else {
      quando = "non raggiunto";
    }
    punti += "<rect class=\"punto-marcia\" x=\"" + num(p.X(x)) + "\" y=\"" + num(alto + 30) + "\" width=\"" +
             num(std::max(1.0, p.X(x + passo) - p.X(x))) + "\" height=\"" + num(h - 30) + "\"><title>" +
             svg::testo(intero(metro) + " m: " + num(std::nearbyint(v.al_metro(v.indice(x)).velocita * 3.6)) +
                        " km/h, " + quando) +
             "</title></rect>\n";
  });
  p.s += punti;
}

// Each section's margin, over the middle of the section.
void margini_marcia(pagina& p, const analisi_orario& o, double alto) {
  for (const sezione_orario& s : o.sezioni) {
    const double mezzo = (o.stazioni[s.da].posizione + o.stazioni[s.a].posizione) / 2.0;
    if (!p.dentro(mezzo) || !std::isfinite(s.margine)) continue;
    p.s += "<text class=\"" + std::string(s.margine < 0 ? "margine-negativo" : "margine") + "\" x=\"" +
           num(p.X(mezzo)) + "\" y=\"" + num(alto + 42) + "\">" + svg::testo(margine_scritto(s.margine)) + "<title>" +
           svg::testo(testo_sezione(o, s)) + "</title></text>\n";
  }
}

}  // namespace

std::string json_marcia(const dati_grafico& d, const std::vector<int>& stazioni) {
  const modello m = modello_per_marcia(d, stazioni);
  const analisi_orario o = analizza_orario(m);
  vista_corsa v = prima_della_corsa(o);
  std::string s = "{\"punti\":[";
  if (v.n != 0) {
    const auto n = static_cast<int64_t>(v.n);
    const int64_t passo = std::max<int64_t>(1, (n + kPuntiMarciaVista - 1) / kPuntiMarciaVista);
    std::vector<std::pair<std::size_t, std::size_t>> intervalli;
    std::vector<std::size_t> indici;
    for (int64_t i = 0; i < n; i += passo) {
      intervalli.emplace_back(static_cast<std::size_t>(i), static_cast<std::size_t>(std::min(n, i + passo) - 1));
      indici.push_back(static_cast<std::size_t>(i));
    }
    raccogli(v, o, intervalli, indici);
    for (int64_t i = 0, k = 0; i < n; i += passo, ++k) {
      const auto [vl, vm] = v.minimi[static_cast<std::size_t>(k)];
      const auto x = static_cast<int32_t>(v.da + i);
      const std::optional<double> t = ora_al_metro(o, v, x);
      s += (i ? ",[" : "[") + std::to_string(x) + "," + decimo(vl * 3.6) + "," + decimo(vm * 3.6) + "," +
           (t ? std::to_string(static_cast<int64_t>(std::ceil(*t))) : std::string("null")) + "]";
    }
  }
  s += "],\"sezioni\":[";
  bool primo = true;
  for (const sezione_orario& z : o.sezioni) {
    if (!std::isfinite(z.margine)) continue;
    const int64_t mezzo = (int64_t{o.stazioni[z.da].posizione} + o.stazioni[z.a].posizione) / 2;
    const std::string testo =
        nlohmann::json(testo_sezione(o, z)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s += std::string(primo ? "" : ",") + "[" + std::to_string(mezzo) + ",\"" + margine_scritto(z.margine) + "\"," +
         (z.margine < 0 ? "1" : "0") + "," + testo + "]";
    primo = false;
  }
  return s + "]}";
}

void striscia_marcia(pagina& p, const dati_grafico& d, const std::vector<int>& stazioni) {
  const double h = 110;
  const double alto = p.y;
  apri_striscia(p, "striscia-marcia", "fondo", h, "Marcia più veloce", {"km/h; margini dell'orario"});

  const modello m = modello_per_marcia(d, stazioni);
  const analisi_orario o = analizza_orario(m);
  vista_corsa v = prima_della_corsa(o);
  const double da = std::max<double>(p.da, v.da), a = std::min<double>(p.a, v.da + static_cast<double>(v.n) - 1);
  if (v.n == 0 || da >= a) {
    p.s += "<text class=\"vuoto\" x=\"" + num(p.x0 + 8) + "\" y=\"" + num(alto + h / 2 + 4) + "\">" +
           svg::testo(v.n == 0 ? "nessuna marcia: servono due stazioni" : "nessuna marcia in questo tratto") +
           "</text>\n</g>\n";
    p.y += h + 6;
    return;
  }
  const tratto_visto t{da, a, std::max(1.0, (p.a - p.da) / p.larghezza)};
  const linee_chieste l = chiedi_linee(v, t);
  raccogli(v, o, l.intervalli, chiedi_punti(v, t));
  const scala_marcia scala = scala_della_marcia(v, alto, h);
  griglia_marcia(p, scala);
  linee_marcia(p, v, l, scala);
  punti_marcia(p, o, v, t, alto, h);
  margini_marcia(p, o, alto);
  p.s += "</g>\n";
  p.y += h + 6;
}

}  // namespace scenario::grafico_interno
