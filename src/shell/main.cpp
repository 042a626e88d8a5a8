// The game's entry point. It never returns: the game ends by handing over to the menu.
#include "shell/startup.h"

int main(int, char**)
{
    StartUp();
    for (;;) MainLoopPass();
}
