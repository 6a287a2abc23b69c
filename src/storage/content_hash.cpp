// SPDX-License-Identifier: MIT
#include "storage/content_hash.h"

#include <sodium.h>

namespace marvend {

// The digest is written straight into the 16-byte array, whose size sets the output length; a null
// key of length 0 makes the hash unkeyed.
ContentHash HashOf(std::string_view bytes) {
    ContentHash hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    return hash;
}

}  // namespace marvend
