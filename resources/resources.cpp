// resources.cpp — lookup in the generated resource table.
#include "resources/resources.h"

#include <cstring>

namespace resources {

const ResourceEntry* findResource(int id, const char* type) {
    if (type == nullptr) return nullptr;
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        const ResourceEntry& e = kResourceTable[i];
        if (e.id == id && e.data != nullptr && std::strcmp(e.type, type) == 0) return &e;
    }
    return nullptr;
}

}  // namespace resources
