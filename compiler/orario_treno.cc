#include "compiler/orario_treno.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "compiler/avvisi.h"
#include "platform/cp1252.h"

namespace scenario {
namespace {

constexpr int64_t kGiorno = 86400;

bool punto_di_movimento(const std::string& nome) {
  const auto inizio = nome.find_first_not_of(' ');
  return inizio != std::string::npos && nome.compare(inizio, 4, "P.M.") == 0;
}

// "14 km", "14,2 km"
std::string chilometri(int64_t metri) {
  const auto decimi = static_cast<int64_t>(std::nearbyint(static_cast<double>(metri) / 100.0));
  std::string s = std::to_string(decimi / 10);
  if (decimi % 10 != 0) s += "," + std::to_string(std::abs(decimi % 10));
  return s + " km";
}

// "7:38:10", "7:38:00"
std::string ora_con_secondi(int64_t secondi) {
  secondi = ((secondi % kGiorno) + kGiorno) % kGiorno;
  const int64_t s = secondi % 60;
  return ora_scritta(secondi - s) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace

std::string ora_scritta(int64_t secondi) {
  secondi = ((secondi % kGiorno) + kGiorno) % kGiorno;
  const int64_t h = secondi / 3600, m = secondi / 60 % 60, s = secondi % 60;
  std::string t = std::to_string(h) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
  if (s != 0) t += std::string(":") + (s < 10 ? "0" : "") + std::to_string(s);
  return t;
}

namespace {

// The stations that the compile placed, once each, in order of travel; one
// written out of order (the compiler warns about it) is left out of the run.
// None when fewer than two are left.
std::vector<stazione_orario> stazioni_in_ordine(const modello& m) {
  std::vector<stazione_orario> tutte;
  std::set<int32_t> viste;
  for (const provenienza& q : m.provenienze) {
    if (q.genere != genere_provenienza::stazione || q.voce < 1 || q.voce >= kNumeroVoci) continue;
    if (!viste.insert(q.voce).second) continue;
    const voce& v = m.voci[static_cast<std::size_t>(q.voce)];
    stazione_orario s;
    s.voce = q.voce;
    s.riga = q.file == 2 ? q.riga : 0;
    s.posizione = v.posizione;
    s.nome = v.nome;
    s.orario = v.orario;
    s.transito = punto_di_movimento(v.nome);
    s.sosta = v.attributo_4;
    tutte.push_back(std::move(s));
  }
  if (tutte.size() < 2) return {};
  std::vector<stazione_orario> in_ordine;
  for (stazione_orario& s : tutte) {
    if (in_ordine.empty() || s.posizione > in_ordine.back().posizione) in_ordine.push_back(std::move(s));
  }
  if (in_ordine.size() < 2) return {};
  return in_ordine;
}

}  // namespace

analisi_orario analizza_orario(const modello& m, const parametri_marcia& p, bool con_corsa) {
  analisi_orario o;
  o.parametri = p;
  if (m.celle.empty()) return o;
  o.stazioni = stazioni_in_ordine(m);
  if (o.stazioni.empty()) return o;
  std::vector<int32_t>& fermate = o.fermate;
  for (std::size_t i = 0; i < o.stazioni.size(); ++i) {
    stazione_orario& s = o.stazioni[i];
    s.ferma = i == 0 || i + 1 == o.stazioni.size() || (s.orario != 0 && !s.transito);
    if (!s.ferma || i == 0 || i + 1 == o.stazioni.size()) s.sosta = 0;
    if (s.ferma) fermate.push_back(s.posizione);
  }
  o.dati = dati_marcia_del_modello(m);
  const dati_marcia& dati = o.dati;
  // The train stands at every stop, so the run from one stop to the next
  // does not depend on the rest: stop to stop, each section is timed on the
  // run of the two stops around it, its seconds counted from its own start
  // (the whole run counts them from the first station).
  corsa_minima tratto;
  std::size_t fermata = 0;
  std::vector<int32_t> posizioni;
  for (const stazione_orario& s : o.stazioni) posizioni.push_back(s.posizione);
  corsa_minima intera;
  if (con_corsa) {
    intera = tempi_piu_brevi(dati, o.stazioni.front().posizione, o.stazioni.back().posizione, fermate, posizioni, p);
  }
  auto tempo_tra = [&](int32_t x, int32_t y) {
    if (con_corsa) return intera.tempo_tra(x, y);
    while (fermata + 2 < fermate.size() && fermate[fermata + 1] <= x) ++fermata;
    if (tratto.tempo.empty() || tratto.da != fermate[fermata]) {
      tratto = tempi_piu_brevi(dati, fermate[fermata], fermate[fermata + 1], {}, posizioni, p);
    }
    return tratto.tempo_tra(x, y);
  };

  std::size_t precedente = o.stazioni.size();
  for (std::size_t i = 0; i < o.stazioni.size(); ++i) {
    if (o.stazioni[i].orario == 0) continue;
    if (precedente < o.stazioni.size()) {
      const stazione_orario& a = o.stazioni[i];
      sezione_orario s;
      s.da = precedente;
      s.a = i;
      s.corsa = tempo_tra(o.stazioni[precedente].posizione, a.posizione);
      s.minimo = s.corsa + a.sosta;
      int64_t tra = int64_t{a.orario} - o.stazioni[precedente].orario;
      if (tra < 0) tra += kGiorno;  // past midnight
      s.margine = static_cast<double>(tra) - s.minimo;
      o.sezioni.push_back(s);
    }
    precedente = i;
  }
  return o;
}

std::string testo_orario_impossibile(const analisi_orario& o, const sezione_orario& s) {
  const stazione_orario& da = o.stazioni[s.da];
  const stazione_orario& a = o.stazioni[s.a];
  std::string t = cp1252_in_utf8(a.nome) + " alle " + ora_scritta(a.orario) + ": il treno ";
  // At the earliest: a part of a second is a second later.
  const auto arrivo = static_cast<int64_t>(std::ceil(da.orario + s.corsa - 1e-6));
  t += "ci arriva al più presto alle " + ora_con_secondi(arrivo);
  if (a.sosta > 0) t += " e ne riparte alle " + ora_con_secondi(arrivo + a.sosta);
  return t + " (da " + cp1252_in_utf8(da.nome) + " " + ora_scritta(da.orario) + ", " +
         chilometri(int64_t{a.posizione} - da.posizione) + ")";
}

void avvisa_orari(modello& m, const parametri_marcia& p) {
  const analisi_orario o = analizza_orario(m, p, false);
  const int file = m.sorgente_file, riga = m.sorgente_riga;
  for (const sezione_orario& s : o.sezioni) {
    // A limit of 0 on the way is the profile's slip, not the timetable's:
    // the section has no least time to set the time against.
    if (s.margine >= -1e-6 || !std::isfinite(s.corsa)) continue;
    m.sorgente_file = 2;
    m.sorgente_riga = o.stazioni[s.a].riga;
    avvisa(m, avviso_orario, o.stazioni[s.a].posizione, testo_orario_impossibile(o, s));
  }
  m.sorgente_file = file;
  m.sorgente_riga = riga;
}

}  // namespace scenario
