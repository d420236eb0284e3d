#include "app/tapplication.h"
#include "app/tformstundenwandler.h"

#include <QString>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    // Lets task bars and Wayland match the window to its desktop entry.
    TApplication::setDesktopFileName(QStringLiteral("io.github.stundenwandler.Stundenwandler"));

    TFormStundenwandler form;
    form.show();

    // Closing the window, its only one, ends the loop.
    return TApplication::exec();
}
