// What the COM tests and their test module share: the module's class and
// the interfaces of the test objects.
#pragma once
#include <string>
#include "plat/com.h"

namespace comtest {

inline constexpr plat::com::GUID kModuleClass = plat::com::guid("{6A0D3E10-2B8C-4F5E-9A71-0C2D4E6F8A01}");
inline constexpr const char* kModuleName = "PlatComTestModule";

class ITestAnswer : public plat::com::IUnknown {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{6A0D3E10-2B8C-4F5E-9A71-0C2D4E6F8A02}");
    using Base = plat::com::IUnknown;
    virtual int32_t Answer() = 0;
};

class ITestName : public plat::com::IUnknown {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{6A0D3E10-2B8C-4F5E-9A71-0C2D4E6F8A03}");
    using Base = plat::com::IUnknown;
    virtual std::u16string Name() = 0;
};

// Extends ITestAnswer: an object that offers it answers both.
class ITestAnswerMore : public ITestAnswer {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{6A0D3E10-2B8C-4F5E-9A71-0C2D4E6F8A04}");
    using Base = ITestAnswer;
    virtual int32_t More() = 0;
};

}  // namespace comtest
