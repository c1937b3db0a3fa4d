#pragma once
// The error the stage layout and the maze raise when their data leave them nothing
// to draw from (an empty table, a maze without an open cell) or a deck is unusable.
#include <stdexcept>

class StageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
