#pragma once

#include <QApplication>

// The application object. An exception that escapes the handling of an event
// is shown in the error dialog, and the message loop goes on with the next
// event.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
