#ifndef SCENARIO_TESTS_TOOLS_GENERATORE_SCENARI_H
#define SCENARIO_TESTS_TOOLS_GENERATORE_SCENARI_H

// Random scenarios for the round-trip property: a line text and a train text
// with every kind of record, drawn from one seed. Besides ordinary texts it
// draws what an author rarely writes but the compile accepts: several records
// at one position or within one cell, records out of order, stretches and
// records at and beyond both ends of the line (the last cells of the 7000 m
// tail among them), signals whose warning codes wrap in a byte, values that
// the cells keep as their low bits. Most of them compile without error; the
// caller throws away those that do not.

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace prova {

struct scenario_casuale {
  std::string linea;
  std::string treno;
  bool con_linea = true;
};

class generatore_scenari {
 public:
  explicit generatore_scenari(uint32_t seme) : caso_(seme) {}

  scenario_casuale genera() {
    occupate_.clear();
    fermate_.clear();
    scenario_casuale s;
    s.con_linea = tra(0, 5) != 0;
    lunghezza_ = tra(4000, 40000);
    celle_ = static_cast<int>(std::lround((lunghezza_ + 7000) / 50.0));
    // Most records stay well inside the grid; the last position that the
    // range test of a record accepts is 50 * celle_ - 100.
    ultima_ = celle_ - 20;
    ultima_posizione_ = 50 * celle_ - 100;
    s.linea = linea();
    s.treno = treno();
    return s;
  }

 private:
  int tra(int a, int b) { return std::uniform_int_distribution<int>(a, b)(caso_); }
  bool moneta(int su = 2) { return tra(1, su) == 1; }
  std::string n(int64_t v) { return std::to_string(v); }

  // A free cell among a..b, taken; -1 when none turned up.
  int prendi_cella(int a, int b) {
    for (int prova = 0; prova < 20; ++prova) {
      const int k = tra(a, b);
      if (occupate_.insert(k).second) return k;
    }
    return -1;
  }

  // The positions of a run of profile records (gradient, speed, adhesion):
  // mostly ascending, now and then repeating a position, within the same
  // cell, going back, from before the line's start; and now and then a few
  // records at the last position, which push the fill into the last cells.
  std::vector<int> posizioni_profilo() {
    std::vector<int> v;
    int p = moneta(6) ? -tra(1, 300) : 0;
    const int quanti = tra(1, 8);
    for (int i = 0; i < quanti; ++i) {
      v.push_back(p);
      const int scelta = tra(0, 9);
      p += scelta == 0 ? 0 : scelta == 1 ? tra(1, 49) : scelta == 2 ? -tra(1, 500) : tra(50, 5000);
      if (p > 50 * ultima_) break;
    }
    if (moneta(4)) {
      for (int i = tra(1, 4); i > 0; --i) v.push_back(ultima_posizione_ - (moneta(3) ? tra(0, 300) : 0));
    }
    return v;
  }

  // A cell for an object: mostly among a..ultima_, now and then among the
  // last cells of the tail that a record can reach.
  int cella_oggetto(int a) {
    if (moneta(8)) {
      for (int prova = 0; prova < 20; ++prova) {
        const int k = tra(celle_ - 8, celle_ - 1);
        if (occupate_.insert(k).second) return k;
      }
    }
    return prendi_cella(a, ultima_);
  }

  // The position of an object in cell k, never past the last one the range
  // test accepts.
  int posizione_in(int k, int scarto) { return std::min(50 * (k - 1) + scarto, ultima_posizione_); }

  std::string testo() {
    static const char lettere[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghij0123456789().-/\xE8\xE0";
    std::string t;
    const int l = tra(1, 20);
    for (int i = 0; i < l; ++i) t += lettere[tra(0, static_cast<int>(sizeof lettere) - 2)];
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t.empty() ? "X" : t;
  }

  std::string linea() {
    std::vector<std::string> r = {"[generale]", "lunghezza percorso, " + n(lunghezza_)};
    const char* nomi[3] = {"uno", "due", "tre"};
    for (const char* nome : nomi) {
      if (moneta()) {
        r.push_back(std::string("progressiva chilometrica ") + nome + ", " + n(50 * tra(0, 4) * (moneta() ? 1 : 0)) +
                    ", " + n(50 * tra(0, 4000)) + ", " + n(tra(0, 1)));
      }
    }
    r.push_back("sfondo uno, " + n(tra(0, 3)));
    r.push_back("sfondo tre, " + n(tra(0, 3)));
    if (moneta()) {
      r.push_back(std::string("ripetizione segnali ") + (moneta() ? "4" : "9") + " codici, " + n(50 * tra(0, 10)) + ", " +
                  n(50 * tra(0, 400)));
    }
    r.push_back("[curve]");
    // Now and then a first curve that starts before the line's start.
    int metro = moneta(8) ? -tra(1, 500) : tra(0, 500);
    const int curve = tra(0, 12);
    for (int i = 0; i < curve && (metro + 100) / 50 < celle_; ++i) {
      const int lunga = tra(1, 1500);
      r.push_back(std::string("curva") + (moneta() ? "s" : "d") + n(tra(1, 6)) + ", " + n(metro) + ", " + n(lunga));
      // Now and then back to back, overlapping, or past the plan's end.
      const int scelta = tra(0, 5);
      metro += scelta == 0 ? lunga : scelta == 1 ? lunga / 2 : lunga + tra(1, 3000);
      if (scelta == 2 && moneta(4)) metro = lunghezza_ + 6000;
    }
    r.push_back("[pendenze]");
    if (!moneta(8)) {
      // Gradients beyond -100 to 155 keep their low 8 bits.
      for (int p : posizioni_profilo()) r.push_back("pendenza, " + n(p) + ", " + n(moneta(10) ? tra(-300, 300) : tra(-30, 30)));
    }
    r.push_back("[montagne]");
    // Stretches one after the other, now and then overlapping the one before,
    // starting before the line's start or ending past the grid's end; kinds
    // that the cells keep as their low 8 bits now and then.
    int cella = moneta(4) ? -tra(1, 6) : tra(2, 40);
    for (int i = 0; i < tra(0, 6); ++i) {
      int fine = cella + tra(1, 60);
      if (moneta(8)) fine = celle_ + tra(-3, 40);
      if (cella > ultima_) break;
      const int tipo = moneta(8) ? tra(-300, 300) : tra(1, 3) + (moneta() ? 10 : 0);
      r.push_back("montagna, " + n(50 * cella + tra(-24, 24)) + ", " + n(50 * (fine + 1) + tra(-24, 24)) + ", " +
                  n(tipo));
      cella = moneta(4) ? cella + tra(0, 30) : fine + tra(2, 60);
    }
    r.push_back("[cartelli]");
    for (int i = 0; i < tra(0, 4); ++i) {
      // Now and then in cell 0, before the line's start.
      const int k = moneta(10) ? prendi_cella(0, 0) : cella_oggetto(2);
      if (k < 0) continue;
      std::string q = "indicatori_vmax, " + n(posizione_in(k, tra(-24, 24)));
      // Now and then figures past 500 or below 0, which spill into the other
      // side's figure, and stripes past 9.
      const bool larghi = moneta(8);
      for (int j = 0; j < 8; ++j) {
        q += ", " + n(j % 4 == 3 ? (larghi ? tra(-20, 40) : tra(0, 3)) : larghi ? tra(-300, 1200) : 5 * tra(6, 30) + tra(0, 4));
      }
      r.push_back(q);
    }
    r.push_back("[indicazioni]");
    for (int i = 0; i < tra(0, 6); ++i) {
      const int k = moneta(10) ? prendi_cella(0, 0) : cella_oggetto(2);
      if (k < 0) continue;
      r.push_back("cartello_indicatore, " + n(posizione_in(k, 0)) + ", " + testo());
    }
    r.push_back("[fine]");
    return righe(r);
  }

  std::string treno() {
    std::vector<std::string> r = {"[generale]", "numero vetture, " + n(tra(1, 12)),
                                  "percentuale massa frenata, " + n(tra(50, 150)), "sabbia, " + n(tra(0, 500)),
                                  "orologio, " + n(tra(0, 23)) + ", " + n(tra(0, 59)) + ", " + n(tra(0, 59))};
    for (const char* chiave : {"aderenza", "velocita"}) {
      const bool velocita = std::string(chiave) == "velocita";
      for (int p : posizioni_profilo()) {
        // Speeds off the 5 km/h step, and adhesions that keep their low 8 bits.
        const int v = velocita ? (moneta(8) ? tra(-2, 1277) : 5 * tra(0, 36)) : (moneta(8) ? tra(-300, 600) : tra(0, 100));
        r.push_back(std::string(chiave) + ", " + n(p) + ", " + n(v));
      }
    }
    // Stations one after the other along the line; their records come first,
    // as the built-in train has them, or after the signals.
    std::vector<std::string> stazioni = {"[stazioni]"};
    const bool stazioni_dopo = moneta(3);
    std::swap(r, stazioni);
    int x = 50 * tra(0, 20);
    const int tipi[] = {5, 6, 7, 8, 11, 12, 24, 27, 30};
    for (int i = 0; i < tra(0, 5); ++i) {
      const int tipo = tipi[tra(0, 8)];
      const int l = 100 * tra(1, 14);
      const int fine = x + l + 150;
      if (fine / 50 + 2 > celle_ - 1) break;
      const int fermata = static_cast<int>(std::lround(static_cast<double>(fine) / 50 - 1));
      if (occupate_.count(fermata) || occupate_.count(fermata - 1) || occupate_.count(fermata + 1)) break;
      for (int k = fermata - 8; k <= fermata + 2; ++k) occupate_.insert(k);
      fermate_.push_back(fermata);
      const int orario = tra(0, 86399);
      r.push_back("stazione, " + n(x) + ", " + n(tipo) + ", " + n(l) + ", " + n(tra(0, 1)) + ", " + n(tra(0, 1)) + ", " +
                  n(tra(0, 1)) + ", " + n(tra(0, 4)) + ", " + n(tra(0, 1)) + ", " + n(tra(0, 1)) + ", " + n(tra(0, 4)) +
                  ", " + n(tra(0, 1)) + ", " + n(tra(0, 1)) + ", " + n(tra(0, 60)) + ", " + n(orario / 3600) + ", " +
                  n(orario / 60 % 60) + ", " + n(orario % 60) + ", " + testo());
      x = fine + l + 50 * tra(8, 80);
    }
    std::swap(r, stazioni);
    if (!stazioni_dopo) r.insert(r.end(), stazioni.begin(), stazioni.end());
    r.push_back("[rallentamenti]");
    for (int i = 0; i < tra(0, 3); ++i) {
      // Now and then in the last cells of the tail.
      const int a = moneta(8) ? tra(celle_ - 30, celle_ - 3) : tra(3, ultima_ - 30);
      const int lunga = tra(0, 1200);
      const int fine = a + lunga / 50 + 1;
      // The start, the end and the warning with its boards on free cells.
      bool libere = fine < celle_;
      for (int k : {a, a - 1, a + 1, fine, fine + 1, a - 24, a - 25, a - 26, a - 27, a - 28}) {
        if (occupate_.count(k)) libere = false;
      }
      for (int k = a - 20; k <= fine + 13 && libere; ++k) {
        if (occupate_.count(k)) libere = false;
      }
      if (!libere) continue;
      for (int k = a - 28; k <= fine + 13; ++k) occupate_.insert(k);
      const int xx = 50 * (a - 1) + (moneta() ? 0 : tra(-24, 24));
      // Speeds and second values that the cells keep as their low 16 bits.
      const bool larghi = moneta(8);
      r.push_back("rallentamento, " + n(std::min(xx, ultima_posizione_)) + ", " + n(larghi ? tra(-100, 70000) : 5 * tra(2, 30)) +
                  ", " + n(lunga) + ", " + n(larghi ? tra(-5, 5) : tra(0, 1)) + ", " + n(tra(0, 1)) + ", " +
                  n(moneta() ? 0 : larghi ? tra(-70000, 70000) : tra(1, 40)));
    }
    r.push_back("[segnali]");
    for (int i = 0; i < tra(0, 10); ++i) {
      // Now and then within 400 m of the line's start, where some warning
      // codes fall before cell 0, or in the last cells of the tail.
      int k = moneta(10) ? prendi_cella(0, 9) : cella_oggetto(10);
      // Cell 1 holds the file marks.
      if (k < 0 || k == 1 || occupate_.count(k - 1) || occupate_.count(k - 2)) continue;
      // Now and then a signal that a stop, written after it, covers.
      if (stazioni_dopo && !fermate_.empty() && moneta(3)) k = fermate_[static_cast<size_t>(tra(0, static_cast<int>(fermate_.size()) - 1))];
      // Large sides make warning codes that wrap in a byte.
      const bool larghi = moneta(6);
      const int sx = larghi ? tra(0, 40) : tra(0, 2);
      const int dx = larghi ? tra(0, 40) : tra(0, 2);
      // Figures beyond one digit spill into the next pair's tens.
      auto cifra = [&] { return larghi ? tra(-20, 40) : tra(0, 9); };
      r.push_back("segnale, " + n(posizione_in(k, tra(-24, 24))) + ", " + n(sx) + ", " + n(cifra()) + ", " + n(cifra()) +
                  ", " + n(cifra()) + ", " + n(larghi ? tra(-5, 30) : tra(0, 3)) + ", " + n(dx) + ", " + n(cifra()) + ", " +
                  n(cifra()) + ", " + n(cifra()) + ", " + n(moneta() ? 0 : larghi ? tra(-300, 600) : tra(1, 300)));
    }
    if (stazioni_dopo) r.insert(r.end(), stazioni.begin(), stazioni.end());
    r.push_back("[abbattimenti]");
    for (int i = 0; i < tra(0, 3); ++i) {
      const int k = moneta(10) ? prendi_cella(0, 2) : cella_oggetto(3);
      if (k < 0) continue;
      // Cell 1 holds the file marks: only the kind without a value goes there.
      r.push_back("abbattimento, " + n(std::min(50 * k, ultima_posizione_)) + ", " + n(moneta(3) || k == 1 ? 0 : moneta(8) ? tra(1, 140000) : tra(1, 250)));
    }
    r.push_back("[fine]");
    return righe(r);
  }

  static std::string righe(const std::vector<std::string>& r) {
    std::string t;
    for (const std::string& x : r) t += x + "\r\n";
    return t;
  }

  std::mt19937 caso_;
  int lunghezza_ = 0;
  int celle_ = 0;
  int ultima_ = 0;
  int ultima_posizione_ = 0;
  std::set<int> occupate_;
  std::vector<int> fermate_;  // the stop cells of the stations drawn
};

}  // namespace prova

#endif
