#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Raised for every cipher, encoding and digest failure: wrong key or iv size,
// malformed Base64, bad padding (wrong key or damaged data), library errors.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
