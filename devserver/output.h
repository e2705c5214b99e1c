#pragma once

#include <memory>
#include <string_view>

#include "engine/log_file.h"

// The server's lines. Its reports (the ports it took, the security codes it would mail, each
// payout and sit-and-go's prizes) go to standard output, where tests read them; its traces and
// warnings to standard error. Safe from any thread.

namespace zerov::devserver {

/// Keeps every line in `file` too. A quiet server then shows on the terminal only the ports,
/// the security codes, the warnings and the errors.
void keep_output(std::shared_ptr<LogFile> file, bool quiet);

/// A line of standard output; `always` keeps it on a quiet terminal.
void report(std::string_view line, bool always = false);
/// What the server did, on standard error.
void trace(std::string_view line);
/// Bad input from a peer, which was refused or skipped, on standard error.
void warn(std::string_view line);

}  // namespace zerov::devserver
