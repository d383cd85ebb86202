// A temporary folder for one test, removed with everything in it at the end,
// and a private registry file inside it (STTS_REGISTRY points there while the
// object lives).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "stts-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file (bytes as given) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Makes a FIFO that nothing writes to and returns its path: opening it to
    // read would wait for ever.
    std::string fifo(const std::string& name) const {
        std::string p = file(name);
        mkfifo(p.c_str(), 0600);
        return p;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

// Points STTS_REGISTRY at a fresh file for the lifetime of the object.
// Names that are no regular file, with what the engine's messages call each:
// opening or reading any of them would block or never end. The FIFO is made
// in dir under the given name.
struct SpecialFile {
    std::string path;
    const char* kind;
};
inline std::vector<SpecialFile> specialFiles(const TempDir& dir, const std::string& fifoName = "pipe") {
    return {{"/dev/zero", "a device"}, {dir.fifo(fifoName), "a FIFO"}, {dir.path(), "a directory"}};
}

class TempRegistry {
public:
    TempRegistry() {
        const char* old = std::getenv("STTS_REGISTRY");
        had_old_ = old != nullptr;
        if (had_old_) old_ = old;
        setenv("STTS_REGISTRY", dir_.file("registry.db").c_str(), 1);
    }
    ~TempRegistry() {
        if (had_old_) setenv("STTS_REGISTRY", old_.c_str(), 1);
        else unsetenv("STTS_REGISTRY");
    }
    std::string path() const { return dir_.file("registry.db"); }

private:
    TempDir dir_;
    bool had_old_ = false;
    std::string old_;
};

// The folder where every library and plug-in of the build lies.
inline std::string libDir() {
    const char* d = std::getenv("STTS_LIB_DIR");
    return d ? d : "";
}

}  // namespace testsupport
