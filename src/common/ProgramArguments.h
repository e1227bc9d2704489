#pragma once

#include <string>
#include <vector>

namespace vrx {

// The program's arguments after its name, in UTF-8. On Windows they are read as the wide
// command line, since argv holds them in the ANSI code page, where names outside it are lost.
std::vector<std::string> programArguments(int argc, char** argv);

// Makes the standard streams pass bytes as they are: no CR LF for LF on Windows, so the
// output is the same on every system, and UTF-8 text shows as such on a console.
void useBinaryStandardStreams();

} // namespace vrx
