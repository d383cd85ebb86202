// Files mapped whole into memory. Every process that maps one file holds a
// named handle beside its view; the name comes from the file's identity, so
// the second opener learns that the file is mapped already (its shared flag)
// while the pages themselves are the file's and shared by the system.
#include <cerrno>
#include <cstring>
#include <string>
#include "plat/files.h"
#include "snv/bin.h"

namespace {

// The view of the whole file; false (errno set) when it cannot be made.
bool mapView(SNVMappedFile* file) {
    plat::MappedView view;
    if (!plat::mapFile(file->name, file->writable != 0, &view)) return false;
    if (!view.data) {  // the file was emptied meanwhile
        errno = ENODATA;
        return false;
    }
    file->view = view.data;
    file->size = view.size;
    file->mapped = 1;
    return true;
}

// The file's size, opened with the access the record asks for; -1 (errno
// set) when it cannot be opened.
long openFileSize(const char* name, bool writable) {
    FILE* stream = SNVFileOpen(name, writable ? "r+b" : "rb");
    if (!stream) return -1;
    long size = SNVFileSize(stream);
    int saved = errno;
    SNVFileClose(stream);
    errno = saved;
    return size;
}

}  // namespace

extern "C" SNV_API SNVResult NTOpenMappedFile(const char* name, SNVMappedFile* file) {
    if (!file) return SNV_ERR_ARGUMENT;
    if (!name) {
        SNVReport(SNV_LOG_ERROR, file->log, "NTOpenMappedFile call with NULL argument\n");
        return SNV_ERR_DATA_FILE;
    }
    errno = 0;
    long size = std::strlen(name) < sizeof file->name ? openFileSize(name, file->writable != 0) : -1;
    if (size < 0) {
        SNVReport(SNV_LOG_ERROR, file->log, "CreateFile: Unable to open file %s - reason %d\n", name,
                  errno ? errno : ENAMETOOLONG);
        return SNV_ERR_DATA_FILE;
    }
    if (size == 0) {
        SNVReport(SNV_LOG_ERROR, file->log, "File \"%s\" has zero bytes length\n", name);
        return SNV_ERR_DATA_FILE;
    }
    std::strcpy(file->name, name);
    file->size = static_cast<size_t>(size);

    std::string mappingName = plat::sharedMappingName(name);
    bool created = false;
    plat::SharedHandle mapping = mappingName.empty() ? nullptr : plat::sharedOpen(mappingName, 0, &created);
    if (!mapping) {
        SNVReport(SNV_LOG_ERROR, file->log, "CreateFileMapping: Unable to map file %s - reason %d\n", name, errno);
        return SNV_ERR_DATA_FILE;
    }
    file->mapping = mapping;
    file->shared = created ? 0 : 1;

    if (file->mapAtOpen && !mapView(file)) {
        SNVReport(SNV_LOG_ERROR, file->log, "MapViewOfFile: Unable to map view of file - reason %d\n", errno);
        plat::sharedClose(mapping);
        file->mapping = nullptr;
        file->shared = 0;
        return SNV_ERR_DATA_FILE;
    }
    return SNV_OK;
}

extern "C" SNV_API void* SNVMappedFileOpen(const char* name, uint8_t writable, uint8_t mapNow, SNVMappedFile** file,
                                           SNVLogContext* log) {
    if (!file) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVMappedFileOpen: NULL record pointer.\n");
        return nullptr;
    }
    *file = nullptr;
    auto* rec = static_cast<SNVMappedFile*>(SNVMalloc(sizeof(SNVMappedFile)));
    if (!rec) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in opening mapped file %s\n", name ? name : "");
        return nullptr;
    }
    std::memset(rec, 0, sizeof *rec);
    rec->writable = writable ? 1 : 0;
    rec->mapAtOpen = mapNow ? 1 : 0;
    rec->log = log;
    if (NTOpenMappedFile(name, rec) != SNV_OK) {
        SNVFree(rec);
        return nullptr;
    }
    *file = rec;
    return mapNow ? rec->view : rec->mapping;
}

extern "C" SNV_API void* SNVMappedFileOpenRead(const char* name, uint8_t writable, SNVMappedFile** file,
                                               SNVLogContext* log) {
    return SNVMappedFileOpen(name, writable, 1, file, log);
}

extern "C" SNV_API void* SNVMappedFileMap(SNVMappedFile* file) {
    if (!file || !file->mapping) return nullptr;
    if (file->mapped) return file->view;
    if (!mapView(file)) {
        SNVReport(SNV_LOG_ERROR, file->log, "MapViewOfFile: Unable to map view of file - reason %d\n", errno);
        return nullptr;
    }
    return file->view;
}

extern "C" SNV_API void SNVMappedFileUnmap(SNVMappedFile* file) {
    if (!file || !file->mapped) return;
    plat::MappedView view;
    view.data = file->view;
    view.size = file->size;
    plat::unmapFile(&view);
    file->view = nullptr;
    file->mapped = 0;
}

extern "C" SNV_API void SNVMappedFileClose(SNVMappedFile* file) {
    if (!file) return;
    SNVMappedFileUnmap(file);
    plat::sharedClose(static_cast<plat::SharedHandle>(file->mapping));
    SNVFree(file);
}

extern "C" SNV_API size_t SNVMappedFileSize(const SNVMappedFile* file) { return file ? file->size : 0; }
