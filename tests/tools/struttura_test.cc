// The tool's folders and files depend on each other one way only: a folder
// never reaches back to a folder that uses it, and no file pair includes its
// way round to itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using grafo = std::map<std::string, std::set<std::string>>;

// The tool's sources: tools/scenario beside tests/.
fs::path cartella_strumento() { return fs::path(SCENARIO_GOLDEN_DIR).parent_path().parent_path() / "tools" / "scenario"; }

// "folder/name" for every file pair, with the pairs its two files include.
grafo inclusioni_tra_coppie() {
  grafo g;
  const std::regex inclusione(R"re(^\s*#\s*include\s*"scenario/([a-z_0-9]+/[a-z_0-9]+)\.h")re");
  const fs::path radice = cartella_strumento();
  for (const auto& voce : fs::recursive_directory_iterator(radice)) {
    const fs::path p = voce.path();
    if (p.extension() != ".cc" && p.extension() != ".h") continue;
    const std::string coppia = fs::relative(p, radice).replace_extension().generic_string();
    g[coppia];
    std::ifstream in(p);
    std::string riga;
    std::smatch m;
    while (std::getline(in, riga)) {
      if (std::regex_search(riga, m, inclusione) && m[1] != coppia) g[coppia].insert(m[1]);
    }
  }
  return g;
}

std::string cartella_di(const std::string& coppia) { return coppia.substr(0, coppia.find('/')); }

// A cycle of the graph as "a -> b -> a", or empty when there is none.
std::string un_ciclo(const grafo& g) {
  std::map<std::string, int> stato;  // 0 not seen, 1 on the path, 2 done
  std::vector<std::string> cammino;
  std::string trovato;
  auto visita = [&](auto&& self, const std::string& n) -> void {
    stato[n] = 1;
    cammino.push_back(n);
    if (auto it = g.find(n); it != g.end()) {
      for (const std::string& v : it->second) {
        if (!trovato.empty()) break;
        if (stato[v] == 1) {
          for (auto c = std::find(cammino.begin(), cammino.end(), v); c != cammino.end(); ++c) trovato += *c + " -> ";
          trovato += v;
        } else if (stato[v] == 0) {
          self(self, v);
        }
      }
    }
    cammino.pop_back();
    stato[n] = 2;
  };
  for (const auto& [n, _] : g) {
    if (trovato.empty() && stato[n] == 0) visita(visita, n);
  }
  return trovato;
}

TEST(Struttura, NoFilePairIncludesItsWayBackToItself) {
  const grafo g = inclusioni_tra_coppie();
  ASSERT_GT(g.size(), 20u) << "the tool's sources were not found under " << cartella_strumento();
  EXPECT_EQ(un_ciclo(g), "");
}

TEST(Struttura, FoldersUseEachOtherOneWay) {
  grafo cartelle;
  for (const auto& [coppia, incluse] : inclusioni_tra_coppie()) {
    for (const std::string& i : incluse) {
      if (cartella_di(i) != cartella_di(coppia)) cartelle[cartella_di(coppia)].insert(cartella_di(i));
    }
  }
  EXPECT_EQ(un_ciclo(cartelle), "");
  // The language and the base stand at one end, the command line at the
  // other: the base speaks through the language's catalogue alone.
  EXPECT_TRUE(cartelle["lingua"].empty());
  EXPECT_TRUE(cartelle["base"].empty() || cartelle["base"] == std::set<std::string>{"lingua"});
  for (const auto& [c, usate] : cartelle) EXPECT_EQ(usate.count("comandi"), 0u) << c << " uses the command table";
}

TEST(Struttura, TheCycleFinderFindsACycle) {
  EXPECT_EQ(un_ciclo({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
  EXPECT_EQ(un_ciclo({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}), "");
}

}  // namespace
