#include "engine/storage/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Closes a descriptor on scope exit unless released.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void Fail(int err, const std::string& what, const std::string& path) {
    throw FileError(err, what + " \"" + path + "\"");
}

}  // namespace

bool DiskFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void DiskFile::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) throw FileError(ENOENT, "cannot write a file with an empty name");
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) Fail(EISDIR, "cannot replace a folder with a file", path);
        mode = old.st_mode & 07777;
    }

    std::string tmpl = path + ".tmp-XXXXXX";
    Fd tmp(::mkstemp(tmpl.data()));
    if (tmp.fd < 0) Fail(errno, "cannot create a temporary file for", path);
    const std::string tmpPath = tmpl;
    auto failAndClean = [&](int err, const char* what) {
        ::close(tmp.Release());
        ::unlink(tmpPath.c_str());
        Fail(err, what, path);
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failAndClean(errno, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(tmp.fd, mode) != 0) failAndClean(errno, "cannot set permissions of");
    if (::fsync(tmp.fd) != 0) failAndClean(errno, "cannot flush");
    int fd = tmp.Release();
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        Fail(err, "cannot close", path);
    }
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        Fail(err, "cannot replace", path);
    }
    // Make the rename itself durable. A failure here cannot undo the write, and
    // the new content is already in place, so it is not reported.
    Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
}

std::vector<uint8_t> DiskFile::ReadAll(const std::string& path) {
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) Fail(errno, "cannot open", path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(errno, "cannot inspect", path);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "cannot read a folder as a file", path);
    std::vector<uint8_t> out(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    std::size_t done = 0;
    auto readSome = [&](uint8_t* dst, std::size_t len) -> std::size_t {
        for (;;) {
            ssize_t n = ::read(f.fd, dst, len);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) Fail(errno, "cannot read", path);
        }
    };
    // Repeated reads until the announced length is in, then until the end of the
    // file (it may have grown, or a special file may announce no length).
    while (done < out.size()) {
        std::size_t n = readSome(out.data() + done, out.size() - done);
        if (n == 0) break;
        done += n;
    }
    if (done == out.size()) {
        uint8_t extra[4096];
        for (;;) {
            std::size_t n = readSome(extra, sizeof extra);
            if (n == 0) break;
            out.insert(out.end(), extra, extra + n);
            done += n;
        }
    }
    out.resize(done);
    return out;
}

bool DiskFile::Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(errno, "cannot delete", path);
}

}  // namespace engine
