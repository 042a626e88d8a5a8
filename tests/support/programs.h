// Starting another program from a test: the game, or the test program itself again.
#ifndef GALLERY_TESTS_PROGRAMS_H
#define GALLERY_TESTS_PROGRAMS_H

#include <string>
#include <vector>

// Replaces this process with PROGRAM, given ARGUMENTS (its own name first) and ENVIRONMENT.
// In a cross build the program runs through the emulator CTest uses (qemu-user), so no
// binfmt_misc is needed; "/proc/self/exe" stands for the running test program. Returns only
// when the program cannot be started.
void ExecProgram(std::string program, const std::vector<std::string>& arguments, char** environment);

#endif
