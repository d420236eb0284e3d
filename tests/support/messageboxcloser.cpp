// SPDX-License-Identifier: GPL-3.0-or-later

#include "messageboxcloser.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTimer>

MessageBoxCloser::MessageBoxCloser()
{
    qApp->installEventFilter(this);
}

MessageBoxCloser::~MessageBoxCloser()
{
    qApp->removeEventFilter(this);
}

const QList<MessageBoxCloser::Shown> &MessageBoxCloser::shownAfterPendingEvents()
{
    // A pass delivers what is ready; what that posts waits for the next
    // pass. Stop at the first pass that finds nothing to do; the bound only
    // keeps an event that posts itself again from hanging the test.
    constexpr int maxPasses = 100;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < maxPasses; ++pass) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
    return m_shown;
}

bool MessageBoxCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *box = qobject_cast<QMessageBox *>(watched);
    if (!box)
        return false;
    m_shown.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
        box->parentWidget()});
    // Clicked once the box runs its own loop, as a user would.
    QTimer::singleShot(0, box, [box] {
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    return false;
}
