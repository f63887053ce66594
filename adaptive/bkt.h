// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavik::adaptive {

// Bayesian Knowledge Tracing, with the usual textbook starting values
// (prior, learn, guess and slip all 0.1). The bounds keep one miss able to
// drop a mastered skill below mastery.
struct BktParameters {
  double prior = 0.1;
  double learn = 0.1;
  double guess = 0.1;
  double slip = 0.1;
  double floor = 0.01;
  double ceiling = 0.99;
  double mastered = 0.95;
};

// The mastery after one more observation: the posterior given the answer,
// then the chance of having learnt it since, kept within [floor, ceiling].
double bktUpdate(double p, bool right, const BktParameters& parameters = {});

}  // namespace tavik::adaptive
