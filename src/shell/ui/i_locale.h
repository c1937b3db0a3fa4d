#pragma once
// How a screen learns that the text language has changed. Languages are numbered as the game's
// resource table numbers them (0 English, 1 Japanese, 2 Simplified Chinese, 3 Traditional
// Chinese); pass the resource table's language as its number.

class ILocale {
public:
    virtual ~ILocale() = default;
    virtual void OnChangeLanguage(int lang) = 0;
};
