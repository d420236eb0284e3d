// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The time arithmetic of Stundenwandler: number text rules, the row
// conversions between clock and industrial time, the column totals and the
// rows that they are taken from, and the texts copied to and pasted from the
// clipboard. Standard C++ only.

#include "timecalc/clipboardtext.h"
#include "timecalc/column.h"
#include "timecalc/conversions.h"
#include "timecalc/numberrules.h"
#include "timecalc/textops.h"
#include "timecalc/timerows.h"
#include "timecalc/totals.h"
