// Fails a test that starts a thread in a test program not declared THREADS
// (stts_test_folder in its CMakeLists.txt): only the tests of THREADS
// programs run under ThreadSanitizer, so a thread anywhere else would never
// be checked there. Linked into the other test programs of a build without
// sanitizers, whose own thread interception this would replace.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

namespace {

using StartThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// Every thread of the process starts here, whoever starts it (the platform
// layer, std::thread, a library): the program's own definition comes before
// the C library's, which does the work.
extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread,
                                                                     const pthread_attr_t* attributes,
                                                                     void* (*body)(void*), void* argument) noexcept {
    static const auto start = reinterpret_cast<StartThread>(dlsym(RTLD_NEXT, "pthread_create"));
    if (testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "This test starts a thread, but its program is not declared THREADS in its CMakeLists.txt "
                         "(stts_test_folder), so ThreadSanitizer never runs it";
    return start(thread, attributes, body, argument);
}
