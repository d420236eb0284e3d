// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace timecalc {

// The two columns of the window: clock time and industrial time.
enum class Column { Clock, Industrial };

constexpr Column otherColumn(Column column)
{
    return column == Column::Clock ? Column::Industrial : Column::Clock;
}

} // namespace timecalc
