#pragma once
// Start-up and shutdown of the windowed program, the web link, and the report of an unexpected
// failure (a message box, then the end of the process).
#include "app/FileRoutines.h"
#include "app/SingleCopy.h"

#include <type_traits>

namespace Startup {

// Runs start-up; answers false when another copy runs (the program must then end).
bool StartProgram();
// Closes every window, newest first, and ends the program. Saves nothing.
void EndProgram();
// Whether EndProgram has run in this process.
bool ProgramEnded();
// Lets a test run start-up and shutdown more than once in one process.
void ResetProgramEndedForTests();
// Opens an address in the user's browser; a message names it when the desktop cannot.
void OpenWebPage(const QString& address);

// Shows the failure's message box and stops the program.
void ReportUnexpectedFailure(const QString& message);

} // namespace Startup

// Wraps an event handler so that an unexpected failure inside it is reported and stops the
// program, instead of escaping into the toolkit.
template <typename F> auto Guard(F handler) {
    return [handler](auto&&... args) {
        try {
            if constexpr (std::is_invocable_v<F, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const LorvexFailure& failure) {
            Startup::ReportUnexpectedFailure(failure.message());
        } catch (const std::exception& failure) {
            Startup::ReportUnexpectedFailure(QString::fromUtf8(failure.what()));
        }
    };
}
