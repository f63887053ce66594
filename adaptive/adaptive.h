// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The にがて model: what the learner's own record says about each skill, and
// which problems a practice run should bring back. Plain functions over the
// record's rows, so a test can replay any history and compare with values
// computed by hand. No Qt, no clock: time and randomness come in as values.
// This header gathers the model's parts.

#include "adaptive/bkt.h"
#include "adaptive/calendar.h"
#include "adaptive/model.h"
#include "adaptive/observation.h"
#include "adaptive/run_plan.h"
#include "adaptive/skill.h"
