// The pictures in the game's language: the pseudo-language's patches (embedded in every build)
// change their pictures only inside their rectangles, and the loaded pictures follow the
// language whether it is chosen before the images are loaded or after.
#include <gtest/gtest.h>

#include <cstring>

#include "game/gameLanguage.h"
#include "gfx/image.h"
#include "lang/languages.h"
#include "resources/patches.h"
#include "resources/resources.h"

namespace {

struct Rect {
    int x, y, width, height;
};

std::vector<Rect> patchRects(const resources::ResourceEntry& patch) {
    const auto* words = reinterpret_cast<const uint16_t*>(patch.data);
    std::vector<Rect> rects;
    for (int r = 0; r < words[1]; ++r) {
        const uint16_t* w = words + kPatchHeaderWords + kPatchRectWords * r;
        rects.push_back({w[0], w[1], w[2], w[3]});
    }
    return rects;
}

bool samePixels(Image a, Image b, const ImageSize& size) {
    return std::memcmp(a, b, sizeof(uint16_t) * static_cast<std::size_t>(size.width) * size.height) == 0;
}

class PictureLanguage : public testing::Test {
protected:
    void TearDown() override {
        setGameLanguage(lang::kEnglish);
        resetGameImages();
    }
};

TEST_F(PictureLanguage, PseudoWordsChangeThePicturesOnlyInsideTheirPatches) {
    // The home menu, the panels and the record panel carry words; the font strip carries none.
    for (int id : {MenuButtons, TitleArt, BoardBackground, PanelHighlight, RecordPanel, TutorialSheet}) {
        EXPECT_NE(resources::findResource(patchId(lang::kPseudo, id), kPatchType), nullptr) << id;
    }
    EXPECT_EQ(resources::findResource(patchId(lang::kPseudo, FontStrip), kPatchType), nullptr);

    ASSERT_TRUE(setGameLanguage(lang::kPseudo));
    for (const ImageSize& image : kImageCatalogue) {
        SCOPED_TRACE(image.id);
        const resources::ResourceEntry* patch =
            resources::findResource(patchId(lang::kPseudo, image.id), kPatchType);
        const Image english = loadImage(image.id);
        const Image pseudo = languageImage(image.id);
        if (patch == nullptr) {
            EXPECT_EQ(pseudo, english);
            continue;
        }
        const std::vector<Rect> rects = patchRects(*patch);
        int changed = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
                if (pseudo[i] == english[i]) continue;
                ++changed;
                bool inside = false;
                for (const Rect& r : rects) {
                    inside = inside || (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height);
                }
                EXPECT_TRUE(inside) << "(" << x << ", " << y << ")";
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(PictureLanguage, LoadedPicturesFollowTheLanguageChosenBeforeOrAfterLoading) {
    const ImageSize menu = {MenuButtons, imageWidth(MenuButtons), imageHeight(MenuButtons)};
    // Chosen after loading: the loaded slots change.
    resetGameImages();
    loadGameImages();
    EXPECT_EQ(gameImage(MenuButtons), loadImage(MenuButtons));
    ASSERT_TRUE(setGameLanguage("qps"));
    const Image after = gameImage(MenuButtons);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(samePixels(after, loadImage(MenuButtons), menu));
    EXPECT_EQ(gameImage(FontStrip), loadImage(FontStrip));
    // Chosen before loading: start-up loads the language's pictures.
    resetGameImages();
    loadGameImages();
    EXPECT_EQ(gameImage(MenuButtons), after);
    // Back to English: the embedded pictures again, in every slot.
    ASSERT_TRUE(setGameLanguage("en"));
    for (const ImageSize& image : kImageCatalogue)
        EXPECT_EQ(gameImage(image.id), loadImage(image.id)) << image.id;
}

}  // namespace
