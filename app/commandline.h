#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelto {

// What the participant's program's command line asks for.
struct CommandLineOutcome {
    // Empty: start the program. Otherwise end at once with this status.
    std::optional<int> exitStatus;
    // Where the program starts, when not in the working folder (--start-in).
    QString workingFolder;
    QString standardOutput;
    QString standardError;
};

// Reads the command line (the program's name first): no arguments start the
// program; --help and --version give their text and status 0; --check-study
// [FILE] (or --check-study=FILE) checks FILE, or the study file the program
// would use, and gives a summary and status 0, with a warning for each text
// the participant would see cut off (a mistake with --strict, status 2), or
// the mistake and status 2; --start-in FOLDER starts
// the program in FOLDER; any other option or argument gives a message and
// status 2. `studyCandidates` are the places
// where --check-study looks for the study file.
CommandLineOutcome readCommandLine(const QStringList& arguments);
CommandLineOutcome readCommandLine(
    const QStringList& arguments, const QStringList& studyCandidates);

// readCommandLine over main()'s arguments, printing its texts. Needs no
// QCoreApplication, so --version and --help work without a display;
// --check-study makes its own on the offscreen platform to measure texts.
std::optional<int> handleCommandLine(int argc, char** argv);

} // namespace zelto
