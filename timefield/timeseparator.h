// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>

// The time separator of a locale's time format (QLocale::timeFormat()): the
// punctuation that follows the hours, such as ":" in "HH:mm" or "." in
// "H.mm". Quoted text and spaces between the hours and the next field are
// passed over; where no such character stands there ("HH 'h' mm"), and for a
// format without hours, the separator is ":". Qt offers no getter for it.
QChar timeSeparatorOf(QStringView timeFormat);
