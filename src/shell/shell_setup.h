#pragma once
// Connects the shell's pieces that are built apart: the application root's pause and
// focus notices reach the scene loader's active presenter, and the touch reader asks
// the interface's event system whether a touch lies over a widget. Called once at start.

void InstallShell();
