// image.cpp — image lookup and text drawing (being written).
#include "gfx/image.h"

#include "gfx/frameBuffer.h"
#include "resources/resources.h"

namespace {
Image loaded[32];
}

Image loadImage(int id) {
    const resources::ResourceEntry* e = resources::findResource(id, "IMAGE");
    return e != nullptr ? reinterpret_cast<Image>(e->data) : nullptr;
}

Image& gameImage(int id) {
    static Image none;
    if (id < 100 || id >= 132) {
        none = nullptr;
        return none;
    }
    return loaded[id - 100];
}

void resetGameImages() {
    for (Image& i : loaded) i = nullptr;
}

void drawText(const char*, int, int, int) {}
