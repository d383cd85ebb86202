// The Windows Media writer of this platform (platform/media, a static
// library that only the ASF destination links).
#pragma once
#include <memory>
#include "plat/media_writer.h"

namespace plat::media {

std::unique_ptr<MediaWriter> createMediaWriter();

}  // namespace plat::media
