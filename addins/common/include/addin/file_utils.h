// Copying a file in blocks, and testing a file's attributes.
#pragma once
#include <cstdint>
#include <string>
#include "plat/files.h"

namespace addin {

// Bytes read and written at a time by CopyFileBuffered.
constexpr size_t kCopyBlockBytes = 8192;

// Copies source to dest; a dest that names a folder receives a file of the
// source's name. An existing dest is replaced. Throws EFOpenError "Cannot
// open file <source>" when the source is no readable file, EFCreateError
// "Cannot create file <dest>" when dest cannot be created as a file or is
// the source itself, and Exception when a read or a write fails on the way.
void CopyFileBuffered(const std::string& source, const std::string& dest);

// True when the file's attributes (plat::kFileAttribute...) can be read and
// hold every bit of attributes.
bool FileHasAttributes(const std::string& file, uint32_t attributes);

}  // namespace addin
