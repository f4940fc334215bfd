/*
 * Classifies what bounds the speed at metre i of a worked-out run.
 */
#include "scenario/marcia/corsa_marcia.h"

moto corsa::moto_a(size_t i) const {
  const float v = velocita[i];
  if (v <= 0) return moto::fermo;
  const float dopo = i + 1 < velocita.size() ? velocita[i + 1] : 0.0f;
  // A drop counts as braking only where the next metre rides a braking curve lying below the
  // ceiling.
  if (dopo < v && i + 1 < velocita.size() && velocita[i + 1] >= frenata[i + 1] && frenata[i + 1] < soffitto[i + 1]) {
    return moto::frena;
  }
  if (dopo < v && i + 1 == velocita.size()) return moto::frena;
  if (v >= soffitto[i] * (1.0f - 1e-6f)) return moto::costante;
  return dopo >= v ? moto::accelera : moto::rallenta;
}
