#include "app/tapplication.h"
#include "app/tformstundenwandler.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));

    TFormStundenwandler form;
    form.show();

    // Closing the window, its only one, ends the loop.
    return TApplication::exec();
}
