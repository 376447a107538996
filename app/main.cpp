/*
 * Answers the command line first, and runs the application only when that yields no status to
 * return.
 */
#include "app/application.h"
#include "app/commandline.h"
#include "app/processend.h"
#include "base/standardstreams.h"

int main(int argc, char** argv)
{
    zelto::connectStandardStreams();
    if (const auto status = zelto::handleCommandLine(argc, argv))
        return *status;
    return zelto::endProcess(zelto::runApplication(argc, argv));
}
