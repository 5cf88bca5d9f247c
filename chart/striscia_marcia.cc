// The chart's strip of the least running time: the limit along the way,
// the fastest run under it, and the timetable's margin of each section
// (docs/marcia.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The earliest time at metre x, counted from the last timed station at or
// before it; nothing before any or where the train cannot run.
std::optional<double> ora_al_metro(const analisi_orario& o, int32_t x) {
  const stazione_orario* s = nullptr;
  for (const stazione_orario& t : o.stazioni) {
    if (t.posizione <= x && t.orario != 0) s = &t;
  }
  if (!s) return std::nullopt;
  const double t = o.corsa.tempo_tra(s->posizione, x);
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
scala_marcia scala_della_marcia(const corsa_minima& c, double alto, double h) {
  double vmax = 20;
  for (double v : c.limite) vmax = std::max(vmax, v * 3.6);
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

// The run's index of metre x, within the run.
std::size_t indice_corsa(const corsa_minima& c, double x) {
  return static_cast<std::size_t>(std::clamp(x - c.da, 0.0, c.velocita.size() - 1.0));
}

// The limit's and the fastest run's lines, one point a pixel.
void linee_marcia(pagina& p, const corsa_minima& c, const scala_marcia& scala, const tratto_visto& t) {
  std::string limite, marcia;
  for (double x = t.da; x <= t.a; x += t.metri_pixel) {
    const std::size_t i = indice_corsa(c, x), j = std::max(i, indice_corsa(c, std::min(t.a, x + t.metri_pixel) - 1));
    double vl = c.limite[i], vm = c.velocita[i];
    for (std::size_t k = i; k <= j; ++k) {
      vl = std::min(vl, c.limite[k]);
      vm = std::min(vm, c.velocita[k]);
    }
    limite += (limite.empty() ? "M" : "L") + num(p.X(x)) + " " + num(scala.Y(vl));
    marcia += (marcia.empty() ? "M" : "L") + num(p.X(x)) + " " + num(scala.Y(vm));
  }
  p.s += "<path class=\"limite-marcia\" d=\"" + limite + "\"/>\n<path class=\"marcia\" d=\"" + marcia + "\"/>\n";
}

// Hover: the fastest run's speed and time every few pixels, the time
// counted from the last timed station passed.
void punti_marcia(pagina& p, const analisi_orario& o, const tratto_visto& t, double alto, double h) {
  const corsa_minima& c = o.corsa;
  std::string punti;
  const double passo = t.metri_pixel * 6;
  for (double x = t.da; x < t.a; x += passo) {
    const int64_t metro = static_cast<int64_t>(x);
    const auto qui = static_cast<int32_t>(metro);
    const stazione_orario* s = nullptr;
    for (const stazione_orario& st : o.stazioni) {
      if (st.posizione <= metro && st.orario != 0) s = &st;
    }
    const std::optional<double> alle = ora_al_metro(o, qui);
    std::string quando;
    if (alle) {
      quando = "alle " + ora(static_cast<int32_t>(std::ceil(*alle))) + " al più presto (da " + utf8(s->nome) + ")";
    } else if (!s && std::isfinite(c.tempo_a(qui))) {
      quando = margine_scritto(c.tempo_a(qui)).substr(1) + " dalla partenza";
    } else {
      quando = "non raggiunto";
    }
    punti += "<rect class=\"punto-marcia\" x=\"" + num(p.X(x)) + "\" y=\"" + num(alto + 30) + "\" width=\"" +
             num(std::max(1.0, p.X(x + passo) - p.X(x))) + "\" height=\"" + num(h - 30) + "\"><title>" +
             svg::testo(intero(metro) + " m: " + num(std::nearbyint(c.velocita[indice_corsa(c, x)] * 3.6)) + " km/h, " +
                        quando) +
             "</title></rect>\n";
  }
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
  const corsa_minima& c = o.corsa;
  std::string s = "{\"punti\":[";
  if (!c.velocita.empty()) {
    const auto n = static_cast<int64_t>(c.velocita.size());
    const int64_t passo = std::max<int64_t>(1, (n + kPuntiMarciaVista - 1) / kPuntiMarciaVista);
    for (int64_t i = 0; i < n; i += passo) {
      double vl = c.limite[static_cast<std::size_t>(i)], vm = c.velocita[static_cast<std::size_t>(i)];
      for (int64_t k = i; k < std::min(n, i + passo); ++k) {
        vl = std::min(vl, c.limite[static_cast<std::size_t>(k)]);
        vm = std::min(vm, c.velocita[static_cast<std::size_t>(k)]);
      }
      const auto x = static_cast<int32_t>(c.da + i);
      const std::optional<double> t = ora_al_metro(o, x);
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
  p.s += "<g id=\"striscia-marcia\">\n";
  p.s += "<rect class=\"fondo\" x=\"" + num(p.x0) + "\" y=\"" + num(alto) + "\" width=\"" + num(p.larghezza) +
         "\" height=\"" + num(h) + "\"/>\n";
  p.s += "<text class=\"nome-striscia\" x=\"8\" y=\"" + num(alto + 14) + "\">Marcia più veloce</text>\n";
  p.s += "<text class=\"unita\" x=\"8\" y=\"" + num(alto + 27) + "\">km/h; margini dell'orario</text>\n";

  const modello m = modello_per_marcia(d, stazioni);
  const analisi_orario o = analizza_orario(m);
  const corsa_minima& c = o.corsa;
  const double da = std::max<double>(p.da, c.da), a = std::min<double>(p.a, c.a());
  if (c.velocita.empty() || da >= a) {
    p.s += "<text class=\"vuoto\" x=\"" + num(p.x0 + 8) + "\" y=\"" + num(alto + h / 2 + 4) + "\">" +
           svg::testo(c.velocita.empty() ? "nessuna marcia: servono due stazioni" : "nessuna marcia in questo tratto") +
           "</text>\n</g>\n";
    p.y += h + 6;
    return;
  }
  const scala_marcia scala = scala_della_marcia(c, alto, h);
  griglia_marcia(p, scala);
  // One point a pixel: the least and the greatest of the metres it covers,
  // so that a short stop or a short limit is not lost between two points.
  const tratto_visto t{da, a, std::max(1.0, (p.a - p.da) / p.larghezza)};
  linee_marcia(p, c, scala, t);
  punti_marcia(p, o, t, alto, h);
  margini_marcia(p, o, alto);
  p.s += "</g>\n";
  p.y += h + 6;
}

}  // namespace scenario::grafico_interno
