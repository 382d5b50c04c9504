// The trainer's entry point: the whole program runs in zendrill().
#include "shell/mainloop.h"

int main() { return zendrill(); }
