#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding) used by the data store for
// byte-array fields and for the enciphered master resources; the engine does the work.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Base64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    static std::string Encode(std::string_view bytes);
    // Spaces, tabs and line breaks are skipped; any other character outside the
    // alphabet, a misplaced '=' or a length that is not a whole number of
    // quadruples throws Base64Error.
    static std::vector<uint8_t> Decode(std::string_view text);
};
