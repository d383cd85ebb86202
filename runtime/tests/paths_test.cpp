// Joining directories and names into paths.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/portable.h"

namespace {

struct Case {
    const char* directory;
    const char* name;
    const char* path;
};

TEST(MakePath, JoinsAndNormalises) {
    const Case cases[] = {
        {"/opt/voices", "x.vde", "/opt/voices/x.vde"},
        {"/opt/voices/", "x.vde", "/opt/voices/x.vde"},
        {"", "x.vde", "./x.vde"},
        {nullptr, "x.vde", "./x.vde"},
        {"C:\\voices", "x.vde", "C:/voices/x.vde"},
        {"C:\\voices\\", "sub\\x.vde", "C:/voices/sub/x.vde"},
        // Absolute names stand alone.
        {"/any", "./x", "./x"},
        {"/any", ".\\x", "./x"},
        {"/any", "../x", "../x"},
        {"/any", "/abs/x", "/abs/x"},
        {"/any", "D:/x", "D:/x"},
        {"/any", "\\abs\\x", "/abs/x"},
        // Network paths stay as they are.
        {"/any", "/net/host/share/f", "/net/host/share/f"},
        {"/net/host/share", "f", "/net/host/share/f"},
        // File addresses.
        {"/any", "file:///tmp/a%20b", "/tmp/a b"},
        {"file:///srv/v", "x", "/srv/v/x"},
        {"/any", "file://localhost/tmp/x", "/tmp/x"},
        {"/any", "//localhost/C:/dir", "C:/dir"},
        {"/any", "File:///x", "/any/File:///x"},  // "file:" is matched exactly
        // "localhost" inside a name is just part of it.
        {"/opt", "mylocalhost.txt", "/opt/mylocalhost.txt"},
        {"/srv/localhost", "x", "/srv/localhost/x"},
        {"/opt", "//localhostile/x", "//localhostile/x"},
        // Escapes: two hexadecimal digits make a byte; anything else stays.
        {"/d", "a%41%6a", "/d/aAj"},
        {"/d", "100%", "/d/100%"},
        {"/d", "a%2", "/d/a%2"},
        {"/d", "a%zz", "/d/a%zz"},
        {"/d", "a%00b", "/d/a%00b"},  // never cut the path short
    };
    for (const auto& c : cases) {
        char buffer[SNV_PATH_SIZE];
        const char* got = SNVMakePath(buffer, c.directory, c.name);
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_STREQ(got, c.path) << (c.directory ? c.directory : "(null)") << " + " << c.name;
    }
}

TEST(MakePath, NullNameGivesNullAndEmptyBuffer) {
    char buffer[SNV_PATH_SIZE] = "stale";
    EXPECT_EQ(SNVMakePath(buffer, "/d", nullptr), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST(MakePath, RefusesWhatDoesNotFitInsteadOfOverrunning) {
    // Exactly SNV_PATH_SIZE bytes, so a write past it shows under ASan.
    std::vector<char> buffer(SNV_PATH_SIZE);
    std::string dir(300, 'd'), name(300, 'n');
    EXPECT_EQ(SNVMakePath(buffer.data(), dir.c_str(), name.c_str()), nullptr);
    EXPECT_STREQ(buffer.data(), "");

    std::string longest = "/" + std::string(SNV_PATH_SIZE - 2, 'n');  // 511 characters
    EXPECT_STREQ(SNVMakePath(buffer.data(), "/d", longest.c_str()), longest.c_str());
    EXPECT_EQ(SNVMakePath(buffer.data(), "/d", (longest + "n").c_str()), nullptr);
    // The separator the join adds counts too.
    std::string half(254, 'a');
    EXPECT_EQ(std::strlen(SNVMakePath(buffer.data(), half.c_str(), (half + "bb").c_str())), 511u);
    EXPECT_EQ(SNVMakePath(buffer.data(), half.c_str(), (half + "bbb").c_str()), nullptr);
}

}  // namespace
