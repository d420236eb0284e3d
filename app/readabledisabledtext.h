// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Draws the text of a disabled widget in the active text colour of its
// palette instead of the faint disabled one, so that a field that shows a
// result but takes no input can be read; the widget keeps its disabled
// frame and background. Follows later palette changes, such as a dark
// desktop palette or another style.
void keepDisabledTextReadable(QWidget *widget);
