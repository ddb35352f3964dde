// The resource catalogue against the embedded table: the same resources in the same order, each
// under its kind's type name, pictures and the icon as many bytes as their size needs.
#include <gtest/gtest.h>

#include <string>

#include "lang/languages.h"
#include "resources/catalogue.h"
#include "resources/patches.h"
#include "resources/resources.h"

namespace {

TEST(ResourceCatalogue, DescribesTheEmbeddedTableEntryForEntry) {
    // The table holds the catalogue's resources first; after them only the translations and the
    // pictures' patches (resources/patches.h).
    ASSERT_GE(resources::kResourceCount, std::size(kResourceCatalogue));
    for (std::size_t i = std::size(kResourceCatalogue); i < resources::kResourceCount; ++i) {
        const std::string type = resources::kResourceTable[i].type;
        EXPECT_TRUE(type == lang::kCatalogueType || type == kPatchType) << type;
    }
    for (std::size_t i = 0; i < std::size(kResourceCatalogue); ++i) {
        const ResourceInfo& info = kResourceCatalogue[i];
        const resources::ResourceEntry& entry = resources::kResourceTable[i];
        SCOPED_TRACE(info.name);
        EXPECT_EQ(entry.id, info.id);
        EXPECT_STREQ(entry.type, resourceType(info.kind));
        EXPECT_EQ(resources::findResource(info.id, resourceType(info.kind)), &entry);
        const std::size_t pixels = static_cast<std::size_t>(info.width) * info.height;
        switch (info.kind) {
            case ResourceKind::Image:
                EXPECT_EQ(entry.size, pixels * 2);
                break;  // RGB565
            case ResourceKind::Icon:
                EXPECT_EQ(entry.size, pixels * 4);
                break;  // RGBA
            case ResourceKind::Wave:
            case ResourceKind::Module:
                EXPECT_EQ(pixels, 0u);
                EXPECT_GT(entry.size, 0u);
                break;
        }
    }
}

TEST(ResourceCatalogue, LooksUpEveryIdAndOnlyCataloguedOnes) {
    for (const ResourceInfo& info : kResourceCatalogue) {
        EXPECT_EQ(&resourceInfo(info.id), &info) << info.name;
        EXPECT_NE(std::string(info.name), "");
    }
    for (int id : {0, -1, 102, 116, 121, 199, 201}) {
        EXPECT_EQ(&resourceInfo(id), &kUnknownResource) << id;
    }
}

}  // namespace
