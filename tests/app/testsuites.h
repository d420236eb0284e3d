#pragma once

// The test classes of the window's area, run one after another by main.cpp
// under one TApplication.
int runErrorDialogTests(int argc, char **argv);
int runWindowTests(int argc, char **argv);
int runHandlerTests(int argc, char **argv);
int runPlatformChoiceTests(int argc, char **argv);
int runContrastTests(int argc, char **argv);
