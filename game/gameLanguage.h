// gameLanguage.h — which language the game speaks: its texts (lang/text.h) and the words painted
// into its pictures, switched together. English at program start.
#pragma once

#include <string_view>

// Switches to language i (an index into lang::kLanguages). False, and English in use, when i is
// unknown or its catalogue is not embedded in this build.
bool setGameLanguage(int i);
// The same by code ("de", "pt_BR", "qps"); false, and the language unchanged, for an unknown code.
bool setGameLanguage(std::string_view code);
// The index of the language in use.
[[nodiscard]] int gameLanguage();
