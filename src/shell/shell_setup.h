#pragma once
// Connects the shell's pieces that are built apart: the application root's pause and
// focus notices reach the scene loader's active presenter, and the touch reader asks
// the interface's event system whether a touch lies over a widget, the widget kit's
// buttons play the game's sounds and its images find their sprites in the decks.
// Called once at start.

void InstallShell();
