// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// The masks of a time field: "!" and one picture character per cell (the
// sign, "9" for the optional tens of hours, "0" for a required digit, the
// separator), then the settings ";0;_": the field text leaves the literals
// out, and "_" shows a blank cell. The window uses four of them:
// "!+90:00;0;_" and "!-90:00;0;_" for clock time, "!+90.00;0;_" and
// "!-90.00;0;_" for industrial time. A clock mask's ":" stands for the
// user's time separator.

// Hours and minutes, or hours with hundredths of an hour.
enum class TimeNotation { Clock, Industrial };

enum class TimeSign { Plus, Minus };

QString timeMask(TimeNotation notation, TimeSign sign);

// The picture character of a cell, behind the leading "!", of a mask that
// isTimeMask() accepts.
inline QChar maskPictureAt(QStringView mask, int cell)
{
    return mask[cell + 1];
}

// Any mask of the form above, whichever digit cells it requires.
bool isTimeMask(QStringView mask);

// For a mask that isTimeMask() accepts.
TimeNotation notationOf(QStringView mask);
TimeSign signOf(QStringView mask);
