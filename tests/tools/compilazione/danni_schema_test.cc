// No silent damage, as a property of the schema of the records: for every
// slot whose value the compile stores by a rule of its own, a value at the
// edges of the range kept as written, and just past them, gets a warning at
// its field exactly when what the compiled files hold for it, read back from
// the model's bytes, is not the number written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/compilazione/avvisi_plausibili.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "tools/aiuti_prova.h"

namespace {

// A record added to a built-in text in a place where nothing else meets it,
// and how to read back each of its values from the compiled model.
struct contesto {
  const char* genere;
  bool linea;                       // added to the line text (else to the train text)
  std::vector<std::string> valori;  // the record's values, each slot's neutral value
  // What the files hold for value i, in the author's units, given the
  // values as written.
  std::function<int64_t(const modello&, int i, const std::vector<int64_t>&)> memorizzato;
};

const cella& in(const modello& m, int64_t k) { return m.celle[static_cast<size_t>(k)]; }

std::vector<contesto> contesti() {
  return {
      {"pendenza", true, {"60000", "0"},
       [](const modello& m, int, const std::vector<int64_t>&) {
         return decodifica_pendenza(in(m, cella_tratto(60000)).pendenza);
       }},
      {"montagna", true, {"60100", "60300", "1"},
       [](const modello& m, int, const std::vector<int64_t>& v) {
         return decodifica_montagna(in(m, cella_tratto(60100)).montagna, v[2] > 10);
       }},
      {"indicatori_vmax", true, {"60500", "95", "100", "105", "0", "95", "100", "105", "0"},
       [](const modello& m, int i, const std::vector<int64_t>&) -> int64_t {
         const cella& c = in(m, cella_oggetto(60500));
         const int16_t figure[3] = {c.valore, c.valore_2, c.valore_3};
         if (i == 4 || i == 8) {
           const strisce_indicatore s = decodifica_strisce(c.valore_4);
           return !s.leggibile ? INT64_MIN : i == 4 ? s.strisce_s : s.strisce_d;
         }
         const figura_indicatore f = decodifica_figura(figure[(i - 1) % 4]);
         return !f.leggibile ? INT64_MIN : i < 4 ? f.lato_s : f.lato_d;
       }},
      {"velocita", false, {"60000", "100"},
       [](const modello& m, int, const std::vector<int64_t>&) {
         return decodifica_velocita(in(m, cella_tratto(60000)).velocita);
       }},
      {"aderenza", false, {"60000", "70"},
       [](const modello& m, int, const std::vector<int64_t>&) {
         return decodifica_aderenza(in(m, cella_tratto(60000)).aderenza);
       }},
      // sx 2 and dx 0, so that either side alone may reach its edge.
      {"segnale", false, {"60500", "2", "5", "1", "0", "0", "0", "2", "1", "0", "250"},
       [](const modello& m, int i, const std::vector<int64_t>&) -> int64_t {
         const cella& c = in(m, cella_oggetto(60500));
         if (i == 10) return decodifica_tempo(c.tempo);
         if (i == 1 || i == 5 || i == 6) {
           const lati_segnale l = decodifica_lati(c.valore_4);
           return !l.leggibile ? INT64_MIN : i == 1 ? l.sx : i == 5 ? l.rapp : l.dx;
         }
         const int16_t coppie[3] = {c.valore, c.valore_2, c.valore_3};
         const coppia_segnale p = decodifica_coppia(coppie[(i - 2) % 5]);
         return !p.leggibile ? INT64_MIN : i < 5 ? p.sinistra : p.destra;
       }},
      {"rallentamento", false, {"59000", "40", "100", "0", "1", "0"},
       [](const modello& m, int i, const std::vector<int64_t>&) -> int64_t {
         const cella& c = in(m, cella_oggetto(59000));
         if (i == 4) return in(m, cella_oggetto(59000 - 1200) - 1).tipo == tabella_rallentamento ? 1 : 0;
         return i == 1 ? c.valore : i == 3 ? c.valore_3 : c.valore_2;
       }},
      {"abbattimento", false, {"61000", "40"},
       [](const modello& m, int, const std::vector<int64_t>&) -> int64_t {
         const cella& c = in(m, cella_tratto(61000));
         return c.tipo == abbattimento ? c.valore : 0;
       }},
      // The thirteenth station, 700 m long: its option bytes are kept.
      {"stazione", false,
       {"60000", "12", "700", "0", "0", "0", "1", "1", "0", "2", "1", "1", "0", "0", "0", "0", "Nuova"},
       [](const modello& m, int i, const std::vector<int64_t>&) -> int64_t {
         const punto& p = m.punti[13];
         return i == 4 ? p.opzione_4 : p.opzione_3;
       }},
  };
}

struct esito_caso {
  bool errore = false;
  bool avviso = false;  // a warning at the field of the value
  std::vector<std::string> avvisi;
  modello m;
};

// Compiles the built-in texts with the record `valori` of kind c added.
esito_caso compila_con(const contesto& c, const std::vector<std::string>& valori, size_t campo) {
  std::string riga = c.genere;
  int32_t colonna = 0;
  for (size_t i = 0; i < valori.size(); ++i) {
    riga += ", ";
    if (i == campo) colonna = static_cast<int32_t>(riga.size()) + 1;
    riga += valori[i];
  }
  std::string linea = prova::testo_linea_incorporato(), treno = prova::testo_treno_incorporato();
  std::string& testo = c.linea ? linea : treno;
  const std::string segno = c.linea ? "[fine]" : "[codici]";
  const int32_t numero_riga =
      static_cast<int32_t>(std::count(testo.begin(), testo.begin() + static_cast<long>(testo.find(segno)), '\n')) + 1;
  testo = prova::modificato(testo, {{segno, riga + "\r\n" + segno}});

  prova::cartella_temporanea dir;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt", linea);
  r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", treno);
  compilazione_autore a;
  EXPECT_FALSE(prepara_compilazione(r, a));
  (void)esegui_compilazione(a, 1);
  esito_caso e;
  e.errore = a.m.numero_errore != 0;
  for (const messaggio_avviso& w : a.avvisi) {
    e.avvisi.push_back(w.genere->codice + (": " + w.campo + seguito_avviso(w)));
    // A speed above any train's is told at its field whether or not it is
    // stored as written: that warning is about what was meant.
    if (w.luogo.riga == numero_riga && w.luogo.colonna == colonna && !avviso_plausibilita(w)) e.avviso = true;
  }
  e.m = std::move(a.m);
  return e;
}

// Every slot the compile stores by a rule of its own, at and just past the
// edges of its range kept as written: a warning at the field iff the value
// read back differs from the one written; inside the range, none.
TEST(DanniSchema, EverySlotAtTheEdgesOfItsRange) {
  int provati = 0;
  for (const contesto& c : contesti()) {
    const record_schema* k = schema_del_genere(c.genere);
    ASSERT_NE(k, nullptr) << c.genere;
    ASSERT_EQ(k->valori.size(), c.valori.size()) << c.genere;
    for (size_t i = 0; i < k->valori.size(); ++i) {
      const slot_schema& s = k->valori[i];
      if (s.regola == regola_valore::come_letto || s.regola == regola_valore::posizione ||
          s.regola == regola_valore::composto || s.regola == regola_valore::piano ||
          s.larghezza == larghezza_valore::testo) {
        continue;
      }
      const int64_t passo = s.passo > 1 ? s.passo : 1;
      std::vector<int64_t> prove = {s.minimo, s.massimo, s.minimo - 1, s.massimo + 1};
      if (s.passo > 1) prove.insert(prove.end(), {s.minimo + 1, s.massimo - 1, s.massimo + passo});
      if (s.zero_ammesso) prove.insert(prove.end(), {0, 1, s.minimo - 1});
      for (int64_t v : prove) {
        if (v < INT32_MIN || v > INT32_MAX) continue;
        std::vector<std::string> valori = c.valori;
        valori[i] = std::to_string(v);
        SCOPED_TRACE(std::string(c.genere) + " " + s.nome + " = " + valori[i]);
        const esito_caso e = compila_con(c, valori, i);
        // A value the compile cannot store is an error, reported as such.
        if (e.errore) continue;
        std::vector<int64_t> numeri;
        for (const std::string& x : valori) numeri.push_back(std::atoll(x.c_str()));
        const int64_t tenuto = c.memorizzato(e.m, static_cast<int>(i), numeri);
        // A flag is kept when it stays on or off.
        const bool cambiato =
            s.regola == regola_valore::bandiera_tabelle ? (tenuto != 0) != (v != 0) : tenuto != v;
        const bool nel = nel_campo(s, v);
        EXPECT_EQ(e.avviso, cambiato) << ::testing::PrintToString(e.avvisi);
        if (nel) {
          EXPECT_FALSE(cambiato) << "the schema keeps it as written";
        }
        ++provati;
      }
    }
  }
  EXPECT_GT(provati, 100);
}

// The cases an author meets, each with the warning kind it gets; the last
// rows are values that reach the simulator as written.
TEST(DanniSchema, TheAuthorsCases) {
  const std::vector<contesto> cc = contesti();
  auto di = [&](const char* g) -> const contesto& {
    for (const contesto& c : cc) {
      if (std::string(c.genere) == g) return c;
    }
    throw std::logic_error(g);
  };
  struct caso {
    const char* genere;
    std::vector<std::pair<size_t, const char*>> valori;  // (slot, text)
    size_t campo;
    const char* codice;  // the kind expected at the field; nullptr for none
  };
  const std::vector<caso> casi = {
      {"velocita", {{1, "1277"}}, 1, "speed_rounded"},
      {"velocita", {{1, "-1"}}, 1, "speed_rounded"},
      {"velocita", {{1, "-2"}}, 1, "speed_rounded"},
      {"segnale", {{1, "4"}}, 1, "signal_kinds_out_of_range"},
      {"segnale", {{1, "1"}, {6, "3"}}, 6, "signal_kinds_out_of_range"},
      {"segnale", {{10, "50"}}, 10, "signal_time_lengthened"},
      {"segnale", {{1, "1"}, {10, "250"}}, 10, "signal_time_dropped"},
      {"rallentamento", {{5, "70000"}}, 5, "slowdown_value_out_of_range"},
      {"rallentamento", {{0, "1000"}}, 4, "slowdown_boards_dropped"},
      {"stazione", {{2, "500"}, {4, "7"}}, 4, "station_option_cleared"},
      {"stazione", {{1, "6"}, {5, "1"}}, 5, "station_option_cleared"},
      // A side-d figure whose fifth is 100 spills into the side-s figure.
      {"indicatori_vmax", {{5, "500"}}, 5, "indicator_not_readable"},
      {"indicatori_vmax", {{5, "500"}}, 1, "indicator_not_readable"},
      {"montagna", {{2, "300"}}, 2, "mountain_kind_changed"},
      {"abbattimento", {{1, "-5"}}, 1, "abbattimento_out_of_range"},
      // As written: a side-d figure of 100, lit mountain kinds, a held signal.
      {"indicatori_vmax", {{5, "100"}}, 5, nullptr},
      {"montagna", {{2, "12"}}, 2, nullptr},
      {"segnale", {{10, "101"}}, 10, nullptr},
      {"segnale", {{1, "1"}, {10, "0"}}, 10, nullptr},
  };
  for (const caso& k : casi) {
    const contesto& c = di(k.genere);
    std::vector<std::string> valori = c.valori;
    for (const auto& [i, t] : k.valori) valori[i] = t;
    SCOPED_TRACE(std::string(k.genere) + " " + ::testing::PrintToString(valori));
    const esito_caso e = compila_con(c, valori, k.campo);
    EXPECT_FALSE(e.errore);
    EXPECT_EQ(e.avviso, k.codice != nullptr) << ::testing::PrintToString(e.avvisi);
    if (!k.codice) continue;
    bool trovato = false;
    for (const std::string& w : e.avvisi) trovato = trovato || w.rfind(std::string(k.codice) + ":", 0) == 0;
    EXPECT_TRUE(trovato) << ::testing::PrintToString(e.avvisi);
  }
}

// A tie at the top of the progressives' positions clears all three; the
// built-in progressive, raised by 100 for its flag, reaches the files as
// written.
TEST(DanniSchema, TiedProgressivesAreCleared) {
  prova::cartella_temporanea dir;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi(
      "Morsalo_Torvia_linea.txt",
      prova::modificato(prova::testo_linea_incorporato(),
                        {{"progressiva chilometrica due,    0,    0,    0", "progressiva chilometrica due,    0,    150000,    0"},
                         {"progressiva chilometrica uno,    0,", "progressiva chilometrica uno,    50,"},
                         {"progressiva chilometrica due,    0,", "progressiva chilometrica due,    50,"}}));
  r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  compilazione_autore a;
  ASSERT_FALSE(prepara_compilazione(r, a));
  ASSERT_EQ(esegui_compilazione(a, 1), std::nullopt);
  int azzerate = 0;
  for (const messaggio_avviso& w : a.avvisi) azzerate += std::string(w.genere->codice) == "progressive_cleared";
  EXPECT_EQ(azzerate, 2);
}

}  // namespace
