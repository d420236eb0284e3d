// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>
#include <QStatusBar>
#include <QWidget>

namespace {

// Qt before 6.8 has no announcements.
constexpr bool hasAnnouncements = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// The widget whose accessible role is notification; a class of its own, so
// that the factory can tell it by its class name.
class NotificationWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(NotificationWidget::staticMetaObject.className()))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Notification) : nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
{
    if (hasAnnouncements)
        return;
    // Qt installs its own factory when the application starts, and the one
    // installed last is asked first: this one comes after it.
    static const bool installed = [] {
        QAccessible::installFactory(&createInterface);
        return true;
    }();
    Q_UNUSED(installed);

    auto *bar = new QStatusBar(window);
    m_bar = bar;
    bar->setObjectName(QStringLiteral("announcementBar"));
    bar->setSizeGripEnabled(false);
    // Hidden before the window first shows, so that showing the window
    // leaves it hidden: it takes no room, paints nothing and gets no focus.
    bar->hide();
    m_notification = new NotificationWidget(bar);
    m_notification->setObjectName(QStringLiteral("announcement"));
    m_text = new QLabel(m_notification);
    m_text->setObjectName(QStringLiteral("announcementText"));
}

Announcer::~Announcer()
{
    delete m_bar;
}

bool Announcer::listening()
{
    return hasAnnouncements || QAccessible::isActive();
}

void Announcer::announce(QWidget *field, const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(field, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(field);
    if (!QAccessible::isActive())
        return;
    m_pending = spokenForm(message);
    if (m_posted)
        return;
    // Reported after the events of the key that made the message: reported
    // inside its handler, the key's caret event would follow and replace
    // the message on a braille display.
    m_posted = true;
    const auto show = [this] { showNotification(); };
    QMetaObject::invokeMethod(m_notification, show, Qt::QueuedConnection);
#endif
}

QString Announcer::spokenForm(const QString &message)
{
    QString spoken = message;
    return spoken.replace(QStringLiteral(": "), QStringLiteral(" "));
}

void Announcer::showNotification()
{
    m_posted = false;
    m_text->setText(m_pending);
    // Orca speaks a notification when it is reported as shown; the widget
    // itself stays hidden.
    QAccessibleEvent event(m_notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

#include "announcer.moc"
