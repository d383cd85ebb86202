// The accessibility library's hand-over of an object between a window and
// the program that asks it: the window answers a registered message with
// LresultFromObject, the asking program turns that answer back into the
// object with ObjectFromLresult. Programs reach ObjectFromLresult through
// the system library kAccessibilityLibrary (systemLibraryLoad), which may be
// absent.
#pragma once
#include <cstdint>
#include "plat/com.h"
#include "plat/export.h"

namespace plat {

inline constexpr const char* kAccessibilityLibrary = "Oleacc.dll";
inline constexpr const char* kObjectFromLresultEntry = "ObjectFromLresult";

// The answer for a message asking for object as iid (a reference is kept
// for the asker); 0 when object does not answer iid.
PLAT_API intptr_t LresultFromObject(const com::GUID& iid, uintptr_t wparam, com::IUnknown* object);
// The object an answer stands for, as iid, with a reference for the caller.
// An answer can be taken once; E_INVALIDARG for one that stands for nothing
// (or was taken), E_NOINTERFACE when the object does not answer iid.
PLAT_API com::HRESULT ObjectFromLresult(intptr_t result, const com::GUID& iid, uintptr_t wparam, void** object);
using ObjectFromLresultEntry = com::HRESULT (*)(intptr_t result, const com::GUID& iid, uintptr_t wparam, void** object);

}  // namespace plat
