#include "support/programs.h"

#include <limits.h>
#include <unistd.h>

void ExecProgram(std::string program, const std::vector<std::string>& arguments, char** environment)
{
    std::vector<std::string> command;
#ifdef GALLERY_EMULATOR
    // The emulator answers /proc/self/exe with the emulated program, which the host kernel
    // cannot start by itself; -0 keeps the program's own name for it.
    if (program == "/proc/self/exe") {
        char path[PATH_MAX];
        ssize_t length = readlink("/proc/self/exe", path, sizeof path);
        if (length > 0) program.assign(path, (size_t)length);
    }
    command = {GALLERY_EMULATOR};
    command.insert(command.end(), {"-0", arguments.empty() ? program : arguments[0], program});
    if (!arguments.empty()) command.insert(command.end(), arguments.begin() + 1, arguments.end());
    program = command[0];
#else
    command = arguments;
#endif
    std::vector<char*> pointers;
    for (std::string& part : command) pointers.push_back(&part[0]);
    pointers.push_back(nullptr);
    execve(program.c_str(), pointers.data(), environment);
}
