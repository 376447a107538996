/*
 * Handles the command line first; a status from it ends the program before the application runs.
 */
#include "app/application.h"
#include "app/commandline.h"

int main(int argc, char** argv)
{
    if (const auto status = zelto::handleCommandLine(argc, argv))
        return *status;
    return zelto::runApplication(argc, argv);
}
