/*
 * Watches the events of the whole application for message boxes being shown and dismisses each one
 * from a zero timer, by its OK button or, without one, by rejecting it.
 */
#include "messageboxcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

MessageBoxCloser::MessageBoxCloser()
{
    qApp->installEventFilter(this);
}

MessageBoxCloser::~MessageBoxCloser()
{
    qApp->removeEventFilter(this);
}

bool MessageBoxCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *box = qobject_cast<QMessageBox *>(watched);
    if (!box)
        return false;
    m_texts.append(box->text());
    // Clicked once the box runs its own loop, as a user would.
    QTimer::singleShot(0, box, [box] {
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    // The event is only observed, so the box still gets it.
    return false;
}
