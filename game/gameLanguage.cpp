// gameLanguage.cpp — switching the texts to an embedded catalogue, and the pictures to their
// patches for the language.
#include "game/gameLanguage.h"

#include "gfx/image.h"
#include "lang/languages.h"
#include "lang/text.h"
#include "resources/resources.h"

namespace {

// Switches the texts; English, and false, when language i cannot be used.
bool useTexts(int i) {
    if (i < 0 || i >= static_cast<int>(lang::kLanguages.size())) return lang::useLanguage(lang::kEnglish, {});
    std::span<const unsigned char> catalogue;
    if (lang::hasCatalogue(i)) {
        const resources::ResourceEntry* e =
            resources::findResource(lang::kCatalogueFirstId + i, lang::kCatalogueType);
        if (e == nullptr) {
            lang::useLanguage(lang::kEnglish, {});
            return false;
        }
        catalogue = {e->data, e->size};
    }
    if (!lang::useLanguage(i, catalogue)) {
        lang::useLanguage(lang::kEnglish, {});
        return false;
    }
    return true;
}

}  // namespace

bool setGameLanguage(int i) {
    const bool ok = useTexts(i);
    usePictureLanguage(lang::currentLanguage());
    return ok;
}

bool setGameLanguage(std::string_view code) {
    const int i = lang::languageIndex(code);
    return i >= 0 && setGameLanguage(i);
}

int gameLanguage() {
    return lang::currentLanguage();
}
