// The codecs of the stored values: every value of a range kept as written
// reads back as itself, and the values just past it read back otherwise,
// as the compiled files hold them.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "model/errore_esecuzione.h"

namespace {

TEST(Codifiche, ProfilesReadBackWithinTheirRanges) {
  for (int32_t v = 0; v <= 1275; v += 5) EXPECT_EQ(decodifica_velocita(codifica_velocita(v)), v);
  for (int32_t v = -100; v <= 155; ++v) EXPECT_EQ(decodifica_pendenza(codifica_pendenza(v)), v);
  for (int32_t v = 0; v <= 255; ++v) EXPECT_EQ(decodifica_aderenza(codifica_aderenza(v)), v);
  // Rounded half to even into a byte; beyond -2 and 1277 the byte fails.
  const struct {
    int32_t scritto, letto;
  } velocita[] = {{1277, 1275}, {-1, 0}, {-2, 0}, {122, 120}, {123, 125}, {12, 10}, {13, 15}};
  for (const auto& c : velocita) EXPECT_EQ(decodifica_velocita(codifica_velocita(c.scritto)), c.letto) << c.scritto;
  EXPECT_THROW(codifica_velocita(1278), errore_esecuzione);
  EXPECT_THROW(codifica_velocita(-3), errore_esecuzione);
  EXPECT_EQ(decodifica_pendenza(codifica_pendenza(200)), -56);
  EXPECT_EQ(decodifica_aderenza(codifica_aderenza(300)), 44);
}

TEST(Codifiche, SignalPairsSidesAndHoldTime) {
  for (int32_t s = 0; s <= 9; ++s) {
    for (int32_t d = 0; d <= 9; ++d) {
      const coppia_segnale p = decodifica_coppia(codifica_coppia(s, d));
      EXPECT_TRUE(p.leggibile && p.sinistra == s && p.destra == d) << s << " " << d;
    }
  }
  EXPECT_EQ(decodifica_coppia(codifica_coppia(12, 3)).sinistra, 2);
  EXPECT_FALSE(decodifica_coppia(codifica_coppia(0, -3)).leggibile);
  for (int32_t sx = 0; sx <= 3; ++sx) {
    for (int32_t dx = 0; dx <= 2 && sx * 3 + dx <= 9; ++dx) {
      const lati_segnale l = decodifica_lati(codifica_lati(3275, lati_in_uno(sx, dx)));
      EXPECT_TRUE(l.leggibile && l.rapp == 3275 && l.sx == sx && l.dx == dx) << sx << " " << dx;
    }
  }
  // sx 4 reads as another pair of kinds and a higher rapp; dx 3 as sx + 1.
  const lati_segnale quattro = decodifica_lati(codifica_lati(0, lati_in_uno(4, 0)));
  EXPECT_EQ(quattro.rapp, 1);
  EXPECT_EQ(quattro.sx, 0);
  EXPECT_EQ(quattro.dx, 2);
  const lati_segnale tre = decodifica_lati(codifica_lati(0, lati_in_uno(1, 3)));
  EXPECT_EQ(tre.sx, 2);
  EXPECT_EQ(tre.dx, 0);
  EXPECT_EQ(codice_avviso(lati_in_uno(2, 2), 1), 81);
  // The hold time: kept on sx 2 only, 1 to 100 lengthened to 101.
  const struct {
    int32_t sx, tempo, tenuto;
  } tempi[] = {{2, 0, 0}, {2, 50, 101}, {2, 100, 101}, {2, 101, 101}, {2, 255, 255}, {2, 256, 0}, {2, -1, 255},
               {1, 250, 0}, {0, 0, 0}};
  for (const auto& t : tempi) EXPECT_EQ(decodifica_tempo(codifica_tempo(t.sx, t.tempo)), t.tenuto) << t.tempo;
}

TEST(Codifiche, IndicatorFiguresAndStripes) {
  // The largest side-s figure leaves room for every side-d figure up to 1630.
  for (int32_t s = 0; s <= 1630; s += 5) {
    for (int32_t d = 0; d <= 495; d += 55) {
      const figura_indicatore f = decodifica_figura(codifica_figura(s, d));
      EXPECT_TRUE(f.leggibile && f.lato_s == s && f.lato_d == d) << s << " " << d;
    }
  }
  // The built-in board at 700 m, and a side-d figure whose fifth is 100.
  EXPECT_EQ(codifica_figura(95, 95), 1919);
  EXPECT_EQ(codifica_figura(95, 100), 1920);
  const figura_indicatore oltre = decodifica_figura(codifica_figura(95, 500));
  EXPECT_EQ(oltre.lato_s, 100);
  EXPECT_EQ(oltre.lato_d, 0);
  EXPECT_EQ(decodifica_figura(codifica_figura(1635, 0)).lato_s, 1635);
  EXPECT_THROW(codifica_figura(1640, 0), errore_esecuzione);
  EXPECT_EQ(codifica_strisce(2, 2), 22);
  const strisce_indicatore t = decodifica_strisce(codifica_strisce(2, 12));
  EXPECT_EQ(t.strisce_s, 3);
  EXPECT_EQ(t.strisce_d, 2);
}

TEST(Codifiche, StationsMountainsProgressivesAndCells) {
  EXPECT_TRUE(azzera_opzione_4(2, 500));
  EXPECT_FALSE(azzera_opzione_4(2, 600));
  EXPECT_TRUE(azzera_opzione_4(1, 1000));
  EXPECT_TRUE(azzera_opzione_3(3, 5));
  EXPECT_TRUE(azzera_opzione_3(3, 8));
  EXPECT_FALSE(azzera_opzione_3(3, 12));
  EXPECT_EQ(codifica_orario(12, 43, 0), 45780);

  const tipo_montagna acceso = codifica_montagna(12, false);
  EXPECT_TRUE(acceso.illuminata);
  EXPECT_EQ(decodifica_montagna(static_cast<uint8_t>(acceso.tipo), acceso.illuminata), 12);
  EXPECT_EQ(codifica_montagna(15, true).tipo, 3);

  EXPECT_EQ(codifica_progressiva(150300, 1), 150400);
  EXPECT_EQ(decodifica_progressiva(150400, 1), 150300);
  EXPECT_EQ(codifica_progressiva(150300, 0), 150300);

  // The cells of the built-in records, and halves to the even cell.
  EXPECT_EQ(cella_oggetto(9450), 190);
  EXPECT_EQ(posizione_oggetto(190), 9450);
  EXPECT_EQ(cella_oggetto(9475), 190);
  EXPECT_EQ(cella_tratto(1000), 20);
  EXPECT_EQ(posizione_tratto(20), 1000);
  EXPECT_EQ(cella_fine(11400), 227);
  EXPECT_EQ(posizione_fine(227), 11400);

  EXPECT_EQ(classe_della_curva("curvas6"), 6);
  EXPECT_EQ(classe_della_curva("curva12"), 1);
  EXPECT_EQ(classe_della_curva("curva"), 0);
  EXPECT_TRUE(curva_lato_s("curvaS2"));
  EXPECT_FALSE(curva_lato_s("curvad4"));
  EXPECT_EQ(curvatura_della_classe(4), 0.001);
}

// The schema names every record kind the compile reads, in its order, and
// each range kept as written lies within the width the value is read into.
// What decompile writes for a stored value is read back as that value: the
// inverse of each encoder over every stored value it can leave.
TEST(Codifiche, WhatATextMayGiveForEveryStoredValue) {
  for (int b = 0; b <= 255; ++b) {
    for (bool illuminata : {false, true}) {
      const tipo_montagna t = codifica_montagna(montagna_scritta(static_cast<uint8_t>(b), illuminata), false);
      EXPECT_EQ(t.tipo & 0xFF, b) << b << " " << illuminata;
      EXPECT_EQ(t.illuminata, illuminata) << b;
    }
  }
  for (int v = INT16_MIN; v <= INT16_MAX; ++v) {
    if (v == 0) continue;  // kind 13 holds no value
    const int32_t w = abbattimento_scritto(static_cast<int16_t>(v));
    EXPECT_TRUE(abbattimento_con_valore(w)) << v;
    EXPECT_EQ(codifica_16(w), v);
  }
  for (int32_t lati = 0; lati < 128; ++lati) {
    for (int32_t b = 1; b <= 4; ++b) EXPECT_EQ(lati_del_codice(codice_avviso(lati, b), b), lati) << lati << " " << b;
  }
  EXPECT_FALSE(lati_del_codice(codice_avviso(5, 1), 2).has_value());  // an odd difference: no sides give it
}

TEST(Codifiche, CellOfAPosition) {
  EXPECT_EQ(cella_oggetto(0), 1);
  EXPECT_EQ(cella_oggetto(450), 10);
  EXPECT_EQ(cella_oggetto(9450), 190);
  EXPECT_EQ(cella_oggetto(25), 2);   // 1.5 -> 2
  EXPECT_EQ(cella_oggetto(75), 2);   // 2.5 -> 2
  EXPECT_EQ(cella_oggetto(-75), 0);  // -0.5 -> 0
  // The positions of a cell are those its rule puts into it, and no more.
  for (int32_t s : {1, 0, -1}) {
    for (int64_t k : {-3, 0, 1, 2, 189, 190}) {
      const metri_cella m = metri_della_cella(k, s);
      auto cella = [s](int64_t p) {
        const int32_t q = static_cast<int32_t>(p);
        return s == 1 ? cella_oggetto(q) : s == 0 ? cella_tratto(q) : cella_fine(q);
      };
      EXPECT_EQ(cella(m.da), k) << k << " " << s;
      EXPECT_EQ(cella(m.a), k) << k << " " << s;
      EXPECT_NE(cella(m.da - 1), k) << k << " " << s;
      EXPECT_NE(cella(m.a + 1), k) << k << " " << s;
    }
  }
}

TEST(Schema, EveryKindAndRange) {
  const char* generi[] = {"lunghezza percorso", "progressiva chilometrica", "sfondo", "ripetizione segnali",
                          "pendenza", "curva", "montagna", "indicatori_vmax", "cartello_indicatore",
                          "massa frenata", "vetture", "velocita", "aderenza", "orologio", "sabbia", "segnale",
                          "rallentamento", "abbattimento", "stazione"};
  ASSERT_EQ(schema_dei_record().size(), std::size(generi));
  for (size_t i = 0; i < std::size(generi); ++i) EXPECT_STREQ(schema_dei_record()[i].genere, generi[i]);
  EXPECT_EQ(schema_del_genere("segnale")->valori.size(), 11u);
  EXPECT_EQ(schema_del_genere("stazione")->valori.size(), 17u);
  EXPECT_EQ(indice_del_valore("stazione", "sosta"), 12);
  EXPECT_EQ(indice_del_valore("segnale", "tempo"), 10);
  for (const record_schema& r : schema_dei_record()) {
    // Every kind stands under a section header of its text.
    EXPECT_EQ(r.sezione[0], '[') << r.genere;
    for (const slot_schema& s : r.valori) {
      SCOPED_TRACE(std::string(r.genere) + " " + s.nome);
      EXPECT_LE(s.minimo, s.massimo);
      const int64_t alto = s.larghezza == larghezza_valore::byte_8      ? 255
                           : s.larghezza == larghezza_valore::intero_16 ? 32767
                                                                        : INT32_MAX;
      EXPECT_LE(s.massimo, alto);
      // Every value has a name for the messages to an author.
      EXPECT_STRNE(s.nome_autore, "");
    }
  }
  EXPECT_STREQ(schema_del_genere("stazione")->valori[12].nome_autore, "the stop time");
  EXPECT_STREQ(sezione_del_genere("indicatori_vmax"), "[cartelli]");
  EXPECT_STREQ(sezione_del_genere("velocita"), "[vel_limite]");
  EXPECT_TRUE(posto_sulla_linea(schema_del_genere("rallentamento")->valori[0]));
  EXPECT_FALSE(posto_sulla_linea(schema_del_genere("rallentamento")->valori[2]));  // its length
  EXPECT_EQ(campo_in_parole(schema_del_genere("velocita")->valori[1]), "multiples of 5 from 0 to 1275");
  EXPECT_EQ(campo_in_parole(schema_del_genere("segnale")->valori[10]),
            "0, or 101 to 255 on a signal of sx 2; any other keeps only 0");
}

}  // namespace

// A station's approach marks stop where their cell would be 1 or below, and a
// half cell goes to the even one.
TEST(Codifiche, ApproachMarksOfAStation) {
  auto celle = [](int32_t fine) {
    std::vector<std::pair<int32_t, int>> r;
    for (const segno_avvicinamento& g : segni_avvicinamento(fine)) r.push_back({g.cella, g.codice});
    return r;
  };
  using v = std::vector<std::pair<int32_t, int>>;
  EXPECT_EQ(celle(300), (v{{4, 81}, {3, 82}, {2, 83}}));
  EXPECT_EQ(celle(10000), (v{{198, 81}, {197, 82}, {196, 83}, {195, 84}}));
  EXPECT_EQ(celle(10025), (v{{198, 81}, {198, 82}, {196, 83}, {196, 84}}));  // 198.5 -> 198, 197.5 -> 198
  EXPECT_EQ(celle(150), v{});
  EXPECT_FALSE(stazione_con_segni(5));
  EXPECT_FALSE(stazione_con_segni(25));
  EXPECT_TRUE(stazione_con_segni(24));
}
