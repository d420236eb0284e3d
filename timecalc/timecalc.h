// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The time arithmetic of Stundenwandler: number text rules, the row
// conversions between clock and industrial time, the column totals and the
// rows that they are taken from.
// Standard C++ only.

#include "timecalc/conversions.h"
#include "timecalc/numberrules.h"
#include "timecalc/textops.h"
#include "timecalc/timerows.h"
#include "timecalc/totals.h"
