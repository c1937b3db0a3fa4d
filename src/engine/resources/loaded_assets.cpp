/*
 * Creates the process-wide asset record on first use.
 */
#include "engine/resources/loaded_assets.h"

namespace engine {

LoadedAssets& LoadedAssets::Shared() {
    static LoadedAssets store;
    return store;
}

}  // namespace engine
