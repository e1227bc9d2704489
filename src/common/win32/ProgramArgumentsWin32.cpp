/*
 * Gives the program's arguments as UTF-8 and puts the standard streams into raw byte mode.
 */
#include "common/ProgramArguments.h"

#include "common/win32/Win32Text.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace vrx {

// argc and argv are ignored. The wide command line is split again, and each argument after the
// program name is converted to UTF-8.
std::vector<std::string> programArguments(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(win32::utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

// Binary mode stops CR-LF translation on all three streams, and the console output code page is
// set to UTF-8.
void useBinaryStandardStreams() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace vrx
