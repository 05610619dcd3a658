// Where the game's assets are: beside the binary, under the install prefix, or in the source tree.
#pragma once
#include <string>

namespace asset_dir {
// The first folder of these that exists: $PULAU_ASSETS; <binary>/assets; <binary>/../share/pulau_kirau/assets;
// the source tree's assets; the configured install prefix's share/pulau_kirau/assets. When none
// does, the source tree's (every asset has a fallback, so a missing folder only costs the looks).
std::string root();
std::string file(const std::string& rel);  // root() + "/" + rel
std::string binary_dir();  // the folder of the running binary, "" when unknown
}  // namespace asset_dir
