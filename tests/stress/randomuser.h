// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "userevent.h"

#include <QRandomGenerator>

class QMenu;
class QWidget;

// Makes up what a restless user does next with the window: keys of every
// kind with modifiers, clicks, double clicks and drags with either button,
// clicks in the open menu and new clipboard texts. The same seed gives the
// same acts for the same window states.
class RandomUser
{
public:
    explicit RandomUser(quint32 seed);

    // With a menu open, the act deals with that menu.
    UserEvent next(const QWidget &form);
    // How many steps the user takes back, and then redoes, in one go.
    int historySteps() { return 1 + below(5); }

private:
    UserEvent keyStroke(bool focusOnButton);
    UserEvent characterKey();
    UserEvent buttonKey();
    UserEvent menuKey(const QMenu &menu);
    UserEvent mouseAction(const QWidget &form);
    UserEvent clipboardChange();

    Qt::KeyboardModifiers someModifiers();
    QString someText(int maxLength);
    QChar someCharacter();
    QPoint pointIn(const QWidget &widget, const QWidget &form);
    QPoint backgroundPoint(const QWidget &form);
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int below(int bound) { return int(m_random.bounded(bound)); }

    QRandomGenerator m_random;
    int m_menuEvents = 0;
};
