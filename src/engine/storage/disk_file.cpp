/*
 * Reads, replaces and deletes whole files through POSIX calls, turning failures into FileError
 * with the errno value. Writing builds a complete temporary file beside the target and swaps it in
 * by rename; the stale-file sweep recognises leftovers by the same infix and suffix length, so the
 * naming in both places must stay in step. Descriptors are held by a small scope guard, which
 * closes them when an error is thrown.
 */
#include "engine/storage/disk_file.h"

#include <dirent.h>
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
    // Hands the descriptor to the caller, who must close it; the destructor then does nothing.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// WriteAtomic's temporary files: "<file>.tmp-" and mkstemp's six characters.
constexpr const char* kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryUniqueLength = 6;

// Gives "." for "a.json", "/" for "/a.json" and "/data" for "/data/a.json".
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

    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // overwrites the X characters in this string, so afterwards it holds the real name.
    std::string tmpl = path + kTemporaryInfix + "XXXXXX";
    Fd tmp(::mkstemp(tmpl.data()));
    if (tmp.fd < 0) Fail(errno, "cannot create a temporary file for", path);
    const std::string tmpPath = tmpl;
    // The error number arrives as a copy, so the close and unlink here cannot overwrite the cause
    // that gets reported.
    auto failAndClean = [&](int err, const char* what) {
        ::close(tmp.Release());
        ::unlink(tmpPath.c_str());
        Fail(err, what, path);
    };

    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop carries on from what was taken, and a
    // call interrupted by a signal is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failAndClean(errno, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file with owner-only access, so the wanted mode has to be set
    // explicitly; unlike a mode given at creation, fchmod is not narrowed by the umask.
    if (::fchmod(tmp.fd, mode) != 0) failAndClean(errno, "cannot set permissions of");
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data.
    if (::fsync(tmp.fd) != 0) failAndClean(errno, "cannot flush");
    // Closed by hand because the guard ignores the result of close. Releasing first prevents a
    // second close of the same number.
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

std::vector<uint8_t> DiskFile::ReadAll(const std::string& path, std::size_t maxBytes) {
    // Opened without waiting, so that a named pipe with no writer cannot block
    // the open itself; the descriptor is only read once it is known to be a
    // regular file.
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (f.fd < 0) Fail(errno, "cannot open", path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(errno, "cannot inspect", path);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "cannot read a folder as a file", path);
    if (!S_ISREG(st.st_mode)) Fail(EINVAL, "not a regular file (a pipe, a device or a socket):", path);
    // The reported size is only a starting guess: it sizes the buffer and allows an early refusal,
    // while the reads below decide the real length.
    const std::size_t announced = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    auto tooLarge = [&] {
        Fail(EFBIG, "longer than " + std::to_string(maxBytes) + " bytes:", path);
    };
    if (announced > maxBytes) tooLarge();
    const int flags = ::fcntl(f.fd, F_GETFL);
    if (flags >= 0) ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);

    std::vector<uint8_t> out(announced);
    std::size_t done = 0;
    auto readSome = [&](uint8_t* dst, std::size_t len) -> std::size_t {
        for (;;) {
            ssize_t n = ::read(f.fd, dst, len);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) Fail(errno, "cannot read", path);
        }
    };
    // Repeated reads until the announced length is in, then until the end of the
    // file (it may have grown meanwhile), never past the limit.
    while (done < out.size()) {
        std::size_t n = readSome(out.data() + done, out.size() - done);
        if (n == 0) break;
        done += n;
    }
    // Skipped when the file ended before its announced length, since the end has already been
    // seen.
    if (done == out.size()) {
        uint8_t extra[4096];
        for (;;) {
            std::size_t n = readSome(extra, sizeof extra);
            if (n == 0) break;
            // Here done never exceeds maxBytes, so the subtraction cannot wrap, whereas done + n
            // could with NoSizeLimit. With a limit of 10 and 8 bytes read, 3 more are refused
            // because 3 > 2.
            if (n > maxBytes - done) tooLarge();
            out.insert(out.end(), extra, extra + n);
            done += n;
        }
    }
    // Drops the unused zero-filled tail if the file shrank while being read.
    out.resize(done);
    return out;
}

bool DiskFile::Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(errno, "cannot delete", path);
}

std::vector<std::string> DiskFile::RemoveStaleTemporaries(const std::string& path) {
    std::vector<std::string> removed;
    if (path.empty()) return removed;
    const std::string folder = FolderOf(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return removed;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // For "/data/s.json" the prefix is "s.json.tmp-", 11 characters, so only names of exactly
        // 17 characters that begin with it match.
        if (name.size() != prefix.size() + kTemporaryUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string full = (folder == "/" ? "/" : folder + "/") + name;
        struct stat st {};
        // lstat does not follow symbolic links, so a link with a matching name is not a regular
        // file here and is left alone.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) removed.push_back(full);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace engine
