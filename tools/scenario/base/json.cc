/*
 * Builds one JSON value piece by piece, holding a stack of pointers to the containers still open.
 * metti puts each value in one of three places: at the root, at the end of the innermost open
 * array, or under the last key set in the innermost open object. Closing the outermost container
 * prints the whole value on one line.
 */
#include "scenario/base/json.h"

#include <cmath>

// Indent -1 keeps the value on one line.
std::string testo_json(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

json& scrittore_json::metti(json v) {
  if (aperti_.empty()) {
    radice_ = std::move(v);
    return radice_;
  }
  json& c = *aperti_.back();
  if (c.is_array()) {
    c.push_back(std::move(v));
    return c.back();
  }
  // The key stays set until the next chiave call, so a later value given without a new key
  // replaces this one.
  json& posto = c[chiave_];
  posto = std::move(v);
  return posto;
}

scrittore_json& scrittore_json::oggetto() {
  // Nothing else is added to a container while one it holds is open, so the
  // pointers to the open ones stay valid.
  aperti_.push_back(&metti(json::object()));
  return *this;
}

scrittore_json& scrittore_json::lista() {
  aperti_.push_back(&metti(json::array()));
  return *this;
}

scrittore_json& scrittore_json::chiudi() {
  // Closing with nothing open does nothing.
  if (aperti_.empty()) return *this;
  aperti_.pop_back();
  if (aperti_.empty()) out_ << testo_json(radice_);
  return *this;
}

scrittore_json& scrittore_json::chiave(std::string_view nome) {
  chiave_ = std::string(nome);
  return *this;
}

scrittore_json& scrittore_json::intero(int64_t v) {
  metti(v);
  return *this;
}

scrittore_json& scrittore_json::reale(double v) {
  metti(std::isfinite(v) ? json(v) : json(nullptr));
  return *this;
}

scrittore_json& scrittore_json::testo(std::string_view utf8) {
  metti(std::string(utf8));
  return *this;
}

scrittore_json& scrittore_json::logico(bool v) {
  metti(v);
  return *this;
}
