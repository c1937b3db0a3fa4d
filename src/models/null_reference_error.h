#pragma once
// Raised when an operation needs a record that does not exist ("m_item not
// found", "No user registration", ...). Operations that raise it change nothing.
#include <stdexcept>

class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
