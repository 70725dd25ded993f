#pragma once

#include "platform/rtl/ansi_string.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The system's print queues, reached through the CUPS command-line tools: `lpstat -e` lists the
// destinations, one name a line, and `lp` sends a finished PDF to one of them. The commands run
// through a replaceable runner, so tests answer them without a print system.

struct CommandResult
{
    int ExitCode = -1;   // -1 when the program could not be started
    std::string Output;  // standard output, at most kMaxCommandOutput bytes
};

// A command as its arguments, the program first (looked up on PATH; no shell is involved).
using CommandRunner = std::function<CommandResult(const std::vector<std::string>& arguments)>;

// Output beyond this is dropped: a destination list is a few kilobytes.
inline constexpr std::size_t kMaxCommandOutput = std::size_t(1) << 20;
// Destinations beyond this many, and names longer than this, are ignored.
inline constexpr std::size_t kMaxCupsDestinations = 256;
inline constexpr std::size_t kMaxCupsNameLength = 127;

// Runs a program and collects its standard output (standard error is discarded).
CommandResult RunCommand(const std::vector<std::string>& arguments);

// The runner the printer uses; an empty runner puts RunCommand back.
void SetCommandRunner(CommandRunner runner);
const CommandRunner& CurrentCommandRunner();

// The names of `lpstat -e` output in CP1251: one a line, blanks around them dropped, empty lines,
// overlong names and duplicates skipped.
std::vector<AnsiString> ParseLpstatDestinations(std::string_view output);

// The destinations the print system lists now; none when lpstat is missing or fails.
std::vector<AnsiString> ListCupsDestinations();

// Sends a PDF file to a destination: `lp -d <destination> -n <copies> -t <title> -- <file>`.
// False when lp is missing or refuses the job.
bool SendPdfToCups(const AnsiString& destination, const AnsiString& fileName, int copies, const AnsiString& title);
