#include "testsuites.h"

#include "app/tapplication.h"

int main(int argc, char **argv)
{
    // The program's own application object, so that exceptions escaping an
    // event take the same way as in the program.
    TApplication application(argc, argv);
    // Tests close windows and go on with the next one.
    TApplication::setQuitOnLastWindowClosed(false);

    int failures = 0;
    failures += runErrorDialogTests(argc, argv);
    failures += runWindowTests(argc, argv);
    failures += runHandlerTests(argc, argv);
    failures += runPlatformChoiceTests(argc, argv);
    failures += runContrastTests(argc, argv);
    return failures;
}
