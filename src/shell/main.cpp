// The game's entry point. It never returns: the game ends by handing over to the menu.
#include "shell/startup.h"
#include "system/lifecycle.h"

int main(int argc, char** argv)
{
    PreparePlatform(argc, argv);
    StartUp();
    for (;;) MainLoopPass();
}
